#pragma once

#include "core/decimal.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace trovel {

// The dialog's text: the estimate's paragraph only when there is an estimate.
QString offlineSaleText(const std::optional<Decimal>& estimatedTotal);

// "Sale Queued (Offline)" with one "OK"; ends when it has closed, by "OK" or otherwise.
QCoro::Task<> showOfflineSaleQueued(QWidget* parent, std::optional<Decimal> estimatedTotal);

}  // namespace trovel

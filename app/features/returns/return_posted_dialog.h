#pragma once

#include "features/returns/post_return_result.h"

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace trovel {

// "Return Posted": the return's number and the refund; ends when it has closed, by "OK" or
// otherwise.
QCoro::Task<> showReturnPosted(QWidget* parent, PostReturnResult result, QString refundMethod);

}  // namespace trovel

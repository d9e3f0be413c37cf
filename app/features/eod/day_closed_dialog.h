#pragma once

#include "shared/eod/close_session_result.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace trovel {

// "Day Closed": the server's reckoning of the close, expected, counted and the variance in its
// colour; "OK" closes it.
QCoro::Task<> showDayClosed(QWidget* parent, CloseSessionResult result);

}  // namespace trovel

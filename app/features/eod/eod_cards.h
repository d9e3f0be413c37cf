#pragma once

#include "shared/eod/cash_movement.h"
#include "shared/eod/eod_session.h"

#include <QDate>

#include <vector>

class QPushButton;
class QWidget;

namespace trovel {

// The parts of the cash-day screen's body, top to bottom.

// Today's date spelt out, beside a calendar icon.
QWidget* eodDateCard(const QDate& today, QWidget* parent);
// No session yet: the invitation to count the float, with "Open Day".
QWidget* eodNotOpenedCard(QPushButton* openDay, QWidget* parent);
// The session's state: "ACTIVE" while open, "RECONCILED" otherwise, and the status as sent.
QWidget* eodStatusBand(const EodSession& session, QWidget* parent);
// "Drawer Breakdown": the float alone while the day is open (the count is blind), the whole
// reckoning once it is not.
QWidget* eodBreakdownCard(const EodSession& session, QWidget* parent);
// "Cash Movements Today", one row per movement in the order given.
QWidget* eodMovementsCard(const std::vector<CashMovement>& movements, QWidget* parent);

}  // namespace trovel

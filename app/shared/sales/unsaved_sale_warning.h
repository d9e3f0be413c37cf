#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace trovel {

class AppServices;

// Before the signed-in shop is left (signed out, or the program closed) while its sale waits
// unsaved: keeps it on this computer if it can, then tells the cashier so, or that it would be
// lost, and asks whether to go on (leaveLabel) or stay. True when nothing waits or the cashier
// goes on; the sale is then kept for the shop's next start where it could be kept.
QCoro::Task<bool> mayLeaveUnsavedSale(QWidget* parent, AppServices& services, QString leaveLabel);

}  // namespace trovel

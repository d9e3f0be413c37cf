#pragma once

#include <QString>

class QDateTime;
class QFrame;
class QWidget;

namespace trovel {

struct SubscriptionPayment;

// The pieces a tenant's Billing tab is made of.

// A period by the dates its ends state, with no shift to local time: "01 Jun 2025 – 01 Jul 2025".
QString billingPeriodText(const QDateTime& start, const QDateTime& end);
// A moment by its local date.
QString billingLocalDate(const QDateTime& moment);
// A label in a fixed column with its value beside it; the value's label is named key.
QWidget* billingDetailRow(const QString& label, const QString& value, const QString& key, QWidget* parent);
// The line between two rows of the history.
QFrame* billingRowDivider(QWidget* parent);
// One payment of the history: the day it was paid, its period, method and amount.
QWidget* subscriptionPaymentRow(const SubscriptionPayment& payment, QWidget* parent);

}  // namespace trovel

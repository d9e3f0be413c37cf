#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace trovel {

// The console's colours of a tenant's status, in the list and the detail alike: ACTIVE green,
// SUSPENDED amber, any other status rose.
QColor tenantStatusColor(const QString& status);

// The console's colours of a device's status: ACTIVE green, REVOKED rose, any other amber.
QColor consoleDeviceStatusColor(const QString& status);

// The colours of a subscription's status: ACTIVE green, PAST_DUE amber, SUSPENDED rose, any
// other slate.
QColor subscriptionStatusColor(const QString& status);

// The first character of name in upper case, or "?" for an empty name.
QString tenantInitial(const QString& name);

// A pill: text in bold in color on a 12 % tint of it; the text is also its accessible name.
QLabel* statusPill(const QString& text, const QColor& color, const QString& key, QWidget* parent);

// A label in grey type of labelPointSize in a column labelWidth wide, then its value, whose label
// is named key.
QWidget* labelledValueRow(const QString& label, const QString& value, const QString& key, int labelWidth,
                          int labelPointSize, QWidget* parent);

// A rounded square of size on a gradient with name's initial in white, also its accessible name.
QWidget* initialBadge(const QString& name, const QColor& from, const QColor& to, int size, QWidget* parent);

}  // namespace trovel

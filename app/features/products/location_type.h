#pragma once

#include <QString>
#include <QStringList>

namespace trovel {

// The location types the form offers, in its order.
const QStringList& locationTypeCodes();

// "Shop Counter", "Godown / Warehouse", ...; any other code is shown as it stands.
QString locationTypeLabel(const QString& code);

}  // namespace trovel

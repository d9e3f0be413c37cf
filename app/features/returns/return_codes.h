#pragma once

#include <QString>
#include <QStringList>

namespace trovel {

// The conditions a returned line can come back in, in the order they are offered. Only
// sellable goods go back on the shelf; the others need a location to be held in.
inline const QString sellableCondition = QStringLiteral("SELLABLE");
inline const QStringList returnConditions{sellableCondition, QStringLiteral("DAMAGED"), QStringLiteral("EXPIRED"),
                                          QStringLiteral("QUARANTINE"), QStringLiteral("OTHER")};

// How the customer is paid back, in the order offered.
inline const QString cashRefund = QStringLiteral("CASH");
inline const QStringList refundMethods{cashRefund, QStringLiteral("UPI"), QStringLiteral("CREDIT_NOTE")};

}  // namespace trovel

#pragma once

#include "core/decimal.h"

#include <QColor>
#include <QString>
#include <QStyleOptionViewItem>

#include <utility>

namespace trovel {

// The two ends of an avatar's gradient.
using AvatarGradient = std::pair<QColor, QColor>;

// The same name always takes the same pair on its page: the sum of its UTF-16 code units
// modulo 5 picks one of five pairs; the stock and the balances pages order them differently.
AvatarGradient stockAvatarGradient(const QString& name);
AvatarGradient balanceAvatarGradient(const QString& name);

// A tender's colour and icon follow its method code upper-cased: cash teal, credit indigo, any
// other sky blue.
QColor reportTenderColor(const QString& method);
QString reportTenderIcon(const QString& method);

// The width of a card row: the list's own width within its scroll bar, so the cards never reach
// past the side and no sideways scroll bar appears.
int cardRowWidth(const QStyleOptionViewItem& option);

// A cash day's variance: green at zero, red below, orange above.
QColor cashVarianceColor(const Decimal& variance);

}  // namespace trovel

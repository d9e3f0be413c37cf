#pragma once

#include "core/decimal.h"

#include <QColor>
#include <QString>

namespace trovel {

// The grey ground of the small code, type and count chips.
inline const QColor supplierChipGround = QColor::fromRgba(0xFFF1F5F9);

struct GradientPair {
    QColor first;
    QColor second;
    bool operator==(const GradientPair&) const = default;
};

// One of six pairs, chosen by the sum of the text's UTF-16 code units modulo 6; the cards pass
// the supplier code followed by the name.
int supplierAvatarGradientIndex(const QString& text);
GradientPair supplierAvatarGradient(const QString& text);

// A supplier's initials: the first letter of each of its first two words (one letter for a
// one-word name), "S" for a blank name.
QString supplierInitials(const QString& name);

struct BadgeLook {
    QString text;
    QColor background;
    QColor foreground;
};

// "₹1,200.00 Payable" on amber while the shop owes anything, else "Settled" on green.
BadgeLook payableBadge(const Decimal& payable);

}  // namespace trovel

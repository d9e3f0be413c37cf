#pragma once

#include "core/widgets/card_frame.h"

#include <QLinearGradient>
#include <QString>

namespace trovel {

// The avatar rules the product list and detail share.

// Up to two initials of the name, upper-cased; "P" for a blank name.
QString getInitials(const QString& name);
// One of five diagonal gradients, picked by the sum of the name's UTF-16 code units modulo 5,
// so a name always gets the same colours.
QLinearGradient avatarGradient(const QString& name);

// A round avatar: the initials in white on the name's gradient.
class ProductAvatar : public CardFrame {
    Q_OBJECT
public:
    ProductAvatar(const QString& name, int diameter, QWidget* parent = nullptr);
};

}  // namespace trovel

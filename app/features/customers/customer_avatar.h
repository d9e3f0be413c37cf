#pragma once

#include "core/widgets/card_frame.h"

#include <QLinearGradient>

namespace trovel {

// The five avatar gradients; a name always gets the same one.
int customerAvatarPaletteIndex(const QString& name);
QLinearGradient customerAvatarGradient(const QString& name);
// One or two letters for the avatar; "C" for a blank name.
QString customerInitials(const QString& name);

// A rounded square on the name's gradient, with its initials in white.
class CustomerAvatar : public CardFrame {
    Q_OBJECT
public:
    CustomerAvatar(const QString& name, int size, QWidget* parent = nullptr);
};

}  // namespace trovel

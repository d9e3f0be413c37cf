#pragma once

#include "core/widgets/card_frame.h"

namespace trovel {

// A round badge with a white icon on a diagonal gradient: the emblem over a sign-in form.
class GradientBadge : public CardFrame {
    Q_OBJECT
public:
    // icon is a Material icon name.
    GradientBadge(const QString& icon, const QColor& from, const QColor& to, int diameter = 72,
                  QWidget* parent = nullptr);
};

}  // namespace trovel

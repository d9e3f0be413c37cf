#pragma once

#include "core/widgets/card_frame.h"

namespace trovel {

// A card that reports a tap: a left press and release over it.
class TapCard : public CardFrame {
    Q_OBJECT
public:
    explicit TapCard(QWidget* parent = nullptr, BoxDecoration decoration = AppDecorations::card());

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

}  // namespace trovel

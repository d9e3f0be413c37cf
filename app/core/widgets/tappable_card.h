#pragma once

#include "core/widgets/card_frame.h"

namespace trovel {

// A card that reacts to a click anywhere on it, as a list row that opens its entry does.
// Clicks on buttons inside the card stay with those buttons. Tab reaches it (a click leaves the
// focus where it was, in a search field say), the arrow keys move within its list, and Enter or
// Space chooses it; a ring shows the focus.
class TappableCard : public CardFrame {
    Q_OBJECT
public:
    explicit TappableCard(QWidget* parent = nullptr, BoxDecoration decoration = AppDecorations::card());

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_pressed = false;
};

}  // namespace trovel

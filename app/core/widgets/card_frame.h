#pragma once

#include "core/widgets/app_decorations.h"

#include <QFrame>
#include <QPixmap>

namespace trovel {

// A panel painted with a box decoration, by default the card's. The frame keeps room for
// the shadows around the box (shadowMargins), so its contents lie inside the box; the far,
// faintest edge of a shadow is cut off at the frame's edge.
class CardFrame : public QFrame {
    Q_OBJECT
public:
    explicit CardFrame(QWidget* parent = nullptr, BoxDecoration decoration = AppDecorations::card());

    void setDecoration(BoxDecoration decoration);
    const BoxDecoration& decoration() const { return m_decoration; }
    // Where the box itself is painted.
    QRect boxRect() const { return contentsRect(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoxDecoration m_decoration;
    QPixmap m_painted;  // the decoration at the current size, drawn once per size
};

}  // namespace trovel

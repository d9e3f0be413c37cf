#pragma once

#include <QScrollArea>

namespace trovel {

// A frameless scroll area over one widget that asks its layout for the widget's whole height and
// gives way, down to a floor, when the window is lower: what it holds then scrolls inside it, and
// the window's minimum size never grows with it. It never scrolls sideways: it is as wide as its
// widget needs at the least.
class YieldingScrollArea : public QScrollArea {
    Q_OBJECT
public:
    YieldingScrollArea(QWidget* content, int floorHeight, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_floor;
};

}  // namespace trovel

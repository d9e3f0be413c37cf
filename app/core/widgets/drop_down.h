#pragma once

#include <QComboBox>

namespace trovel {

// A drop-down that changes only on a deliberate pick: the mouse wheel passes through it to the
// form or list that scrolls around it, so scrolling a form past one never changes its value.
// Its arrow is the Material one, drawn over the theme's plain drop-down area.
class DropDown : public QComboBox {
    Q_OBJECT
public:
    explicit DropDown(QWidget* parent = nullptr) : QComboBox(parent) {}

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace trovel

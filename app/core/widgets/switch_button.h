#pragma once

#include <QAbstractButton>

namespace trovel {

// An on/off switch that shows the state it is given. A click asks for the other state through
// clicked() and changes nothing by itself, so the switch keeps showing what is stored until its
// owner sets the new state.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}
};

}  // namespace trovel

#pragma once

#include <QAbstractButton>
#include <QColor>

class QPainter;
class QRectF;

namespace trovel {

// An on/off switch. By default it shows the state it is given: a click asks for the other state
// through clicked() and changes nothing by itself, so the switch keeps showing what is stored
// until its owner sets the new state. A form's own field toggles itself and reports toggled().
// Tab reaches it and Space works it; a ring shows the focus.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class OnClick { asksOwner, toggles };

    explicit SwitchButton(QWidget* parent = nullptr, OnClick onClick = OnClick::asksOwner);

    QSize sizeHint() const override { return {44, 24}; }
    // The track's colour while on; teal unless set.
    void setOnColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    OnClick m_onClick;
    QColor m_onColor;
};

// The switch's track and knob in box, for lists that paint their rows themselves.
void paintSwitch(QPainter& painter, const QRectF& box, bool on, const QColor& onColor = QColor());

}  // namespace trovel

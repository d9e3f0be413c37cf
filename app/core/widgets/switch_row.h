#pragma once

#include "core/widgets/switch_button.h"

#include <QWidget>

namespace trovel {

// A form's switch with its text: the text on the left, the switch at the right end. A click on
// the text works the switch too, as it would on a check box's text.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    // key names the switch, on: its first state.
    SwitchRow(const QString& text, const QString& key, bool on, QWidget* parent = nullptr);

    SwitchButton* toggle() const { return m_toggle; }
    bool isOn() const { return m_toggle->isChecked(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SwitchButton* m_toggle;
};

}  // namespace trovel

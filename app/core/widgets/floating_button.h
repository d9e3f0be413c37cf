#pragma once

#include <QPushButton>

namespace trovel {

// A screen's floating action button: it stays at the bottom right of the widget it floats
// over, above the screen's content, whatever that widget's size.
class FloatingButton : public QPushButton {
    Q_OBJECT
public:
    // icon is a Material icon name; text may be empty for an icon-only button.
    FloatingButton(const QString& icon, const QString& text, QWidget* over);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();
};

}  // namespace trovel

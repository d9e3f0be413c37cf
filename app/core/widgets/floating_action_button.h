#pragma once

#include <QPushButton>

namespace trovel {

// The floating button of a screen: it stands over the content at its parent's bottom right
// corner and follows the parent's size.
class FloatingActionButton : public QPushButton {
    Q_OBJECT
public:
    // icon is a Material icon name; text may be empty for an icon-only button.
    FloatingActionButton(const QString& icon, const QString& text, QWidget* parent);
    // An icon-only button whose tooltip and accessible name are name.
    static FloatingActionButton* iconOnly(const QString& icon, const QString& name, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
};

}  // namespace trovel

#pragma once

#include <QColor>
#include <QPushButton>

namespace trovel {

// A rounded button with an icon and a label that floats over the bottom right corner of its
// parent and follows the parent's size: a screen's main action.
class FloatingActionButton : public QPushButton {
    Q_OBJECT
public:
    // icon is a Material icon name.
    FloatingActionButton(const QString& icon, const QString& label, const QColor& color, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
};

}  // namespace trovel

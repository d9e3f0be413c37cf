#pragma once

#include <QAbstractButton>
#include <QColor>

namespace trovel {

struct ShellTab;

// One destination of the navigation rail or the bottom bar: the icon on a selection pill with
// the label below it, always shown. Checked is selected.
class NavDestination : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor indicator;  // the pill behind the selected icon
        int indicatorWidth;
        int labelSize;
    };

    static constexpr int height = 64;

    NavDestination(const ShellTab& tab, bool selected, Look look, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;  // as shown; the button's own text escapes its "&"
    QString m_icon;
    QString m_selectedIcon;
    QColor m_color;
    Look m_look;
};

}  // namespace trovel

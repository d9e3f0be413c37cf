#pragma once

#include "core/widgets/box_decoration.h"
#include "core/widgets/shell_tab.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <vector>

class QVariantAnimation;

namespace trovel {

// A sidebar's sections, 6 apart: not selected, the outlined icon on a tint of the section's
// colour; selected, the row filled with its gradient over a soft shadow in its colour, with
// the filled icon and the label in white. The list paints the fill under the row, with room
// around it for the shadow; a list built for a new selection can slide the fill over from the
// row selected before.
class SidebarTabList : public QWidget {
    Q_OBJECT
public:
    static constexpr QMargins shadowRoom{8, 0, 8, 12};

    struct Options {
        bool selectedDot = false;  // a small white dot at the end of the selected row
        int slideFrom = -1;        // the row whose fill slides over to the selected one
    };

    SidebarTabList(const std::vector<ShellTab>& tabs, int selected, Options options, QWidget* parent = nullptr);

Q_SIGNALS:
    void tabSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    BoxDecoration m_fill;
    std::vector<QWidget*> m_items;
    int m_selected;
    int m_slideFrom;
    qreal m_slide = 1;  // 0 at the row selected before, 1 at the selected one
    QPointer<QVariantAnimation> m_animation;
};

}  // namespace trovel

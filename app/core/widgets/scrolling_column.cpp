#include "core/widgets/scrolling_column.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace trovel {

ScrollingColumn makeScrollingColumn(QWidget* parent, const QMargins& margins, int spacing)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Tab goes straight to the rows; the area scrolls to the focused one.
    area->setFocusPolicy(Qt::NoFocus);
    auto* holder = new QWidget(area);
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(margins);
    rows->setSpacing(spacing);
    area->setWidget(holder);
    area->viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
    return {area, holder, rows};
}

}  // namespace trovel

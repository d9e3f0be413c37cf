/*
 * Reports size hints taken from the content, so that the surrounding layout can give it full
 * height or shrink it to the floor. The constructor hands the content to the scroll area, which
 * owns it from then on; both hints read it, so it must not be null.
 */
#include "core/widgets/yielding_scroll_area.h"

#include <QScrollBar>

#include <algorithm>

namespace trovel {

YieldingScrollArea::YieldingScrollArea(QWidget* content, int floorHeight, QWidget* parent)
    : QScrollArea(parent), m_floor(floorHeight)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes straight to what it holds; the area scrolls to the focused part.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWidget(content);
    // Has to follow setWidget, which switches the content's background fill on. With both fills
    // off, what lies behind shows through.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

QSize YieldingScrollArea::sizeHint() const
{
    const QWidget* content = widget();
    const int width = std::max(content->minimumSizeHint().width(), viewport()->width());
    // Wrapping content is measured at the width it has now, as its height depends on it.
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    return {content->sizeHint().width() + verticalScrollBar()->sizeHint().width(), height};
}

QSize YieldingScrollArea::minimumSizeHint() const
{
    const QWidget* content = widget();
    // With a floor of 200, content 600 high may shrink to 200, while content 120 high asks for
    // just 120. The scroll bar's width is added so that its appearance does not cut into the
    // content.
    return {content->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(),
            std::min(m_floor, sizeHint().height())};
}

}  // namespace trovel

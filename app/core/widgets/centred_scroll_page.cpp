/*
 * Wraps a column in stretches inside a scroll area, so that it stays centred across the page at
 * any window width.
 */
#include "core/widgets/centred_scroll_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace trovel {

CentredScrollPage::CentredScrollPage(QWidget* column, int maxWidth, QWidget* parent, ColumnPlace place)
    : QScrollArea(parent)
{
    column->setMaximumWidth(maxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* content = new QWidget;
    auto* across = new QHBoxLayout;
    // The column takes all the width up to its maximum; the stretches share the rest.
    across->addStretch(1);
    across->addWidget(column, 100);
    across->addStretch(1);
    // From the top there are no vertical stretches, so the column starts 16 pixels down; in the
    // middle, two equal stretches share the spare height.
    if (place == ColumnPlace::top) {
        across->setContentsMargins(16, 16, 16, 24);
        content->setLayout(across);
    } else {
        auto* down = new QVBoxLayout(content);
        down->setContentsMargins(24, 32, 24, 32);
        down->addStretch(1);
        down->addLayout(across);
        down->addStretch(1);
    }

    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width; otherwise it would keep its own size and the
    // stretches would have nothing to share.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
}

}  // namespace trovel

/*
 * Composes a heading strip from existing parts: a gradient card frame with an icon at the left and
 * two stacked labels beside it. The function returns the finished frame and keeps no reference to
 * it; the labels are its children and are deleted with it.
 */
#include "core/widgets/gradient_banner.h"

#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

QWidget* gradientBanner(const QString& icon, const QString& title, const QString& line, const QColor& from,
                        const QColor& to, QWidget* parent)
{
    BoxDecoration look;
    look.gradient = diagonalGradient(from, to);
    look.border.width = 0;
    look.radius = 14;
    auto* banner = new CardFrame(parent, look);

    auto* image = new QLabel(banner);
    image->setPixmap(IconFont::icon(icon, Qt::white, 32).pixmap(32, 32));
    // This layout is created without a parent and gets one when it is added to the outer layout.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(styledLabel(title, 17, QFont::Bold, Qt::white, banner));
    texts->addWidget(styledLabel(line, 13, QFont::Normal, Qt::white, banner));

    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(14);
    layout->addWidget(image);
    // The texts take all the spare width, so the icon stays at the left.
    layout->addLayout(texts, 1);
    return banner;
}

}  // namespace trovel

/*
 * Assembles a banner from a look and hands its pill back through a reference, so that the caller
 * can update the count later with showCount. The band owns the pill, so the pointer is good only
 * while the band lives.
 */
#include "core/widgets/counted_banner.h"

#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

QWidget* countedBanner(const CountedBannerLook& look, QLabel*& count, QWidget* parent)
{
    auto* band = new CardFrame(parent, look.box);
    band->setObjectName(look.key);
    auto* icon = new QLabel(band);
    icon->setPixmap(IconFont::icon(look.icon, look.ink, 36).pixmap(36, 36));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(styledLabel(look.title, 18, QFont::Bold, look.ink, band));
    texts->addWidget(styledLabel(look.line, 13, QFont::Normal, look.ink, band));
    // The pill starts without text and stays so until showCount is called.
    count = styledLabel(QString(), 13, QFont::Bold, look.ink, band);
    count->setObjectName(look.countKey);
    count->setWordWrap(false);
    // Alpha 51 of 255 is a white veil at 20 %.
    count->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 51); border-radius: 12px; padding: 4px 12px;"));
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(16);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    layout->addWidget(count, 0, Qt::AlignVCenter);
    return band;
}

void showCount(QLabel* count, const QString& text)
{
    count->setText(text);
    // An accessible name that has been set takes precedence over the label's text, so a stale one
    // would announce the old count.
    count->setAccessibleName(text);
}

}  // namespace trovel

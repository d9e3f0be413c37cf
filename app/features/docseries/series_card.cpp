/*
 * Lays out one numbering series as a row: a receipt icon, a column of type chip, title and
 * subtitle, then the active switch. The constructor reads the series once and keeps only the
 * switch, so a card shows the values it was built with. The card does nothing itself when the
 * switch is clicked; its owner reaches it through activeSwitch() and connects to it.
 */
#include "features/docseries/series_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

SeriesCard::SeriesCard(const DocumentSeries& series, QWidget* parent) : CardFrame(parent)
{
    // The id goes into the names of the card and its switch, so that each series can be found
    // apart; the labels' names are the same on every card.
    setObjectName(QStringLiteral("series_item_") + series.id);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("series_icon"));
    // An inactive series keeps its icon but greys it, which matches the switch being off.
    const QColor tint = series.active ? AppColors::primary : AppColors::secondaryText;
    icon->setPixmap(IconFont::icon(QStringLiteral("receipt_long"), tint, 26).pixmap(26, 26));
    icon->setFixedSize(26, 26);

    QLabel* chip = styledLabel(series.documentType, 11, QFont::Bold, AppColors::onSecondaryContainer, this);
    chip->setObjectName(QStringLiteral("series_type_chip"));
    chip->setWordWrap(false);
    chip->setStyleSheet(QStringLiteral("#series_type_chip { background: %1; border-radius: 8px; padding: 2px 8px; }")
                            .arg(AppColors::secondaryContainer.name()));

    QFont titleFont = font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::Bold);
    auto* title = new ElidedLabel(series.documentType + QStringLiteral(" · ") + series.prefix, AppColors::mainText,
                                  titleFont, this);
    title->setObjectName(QStringLiteral("series_title"));
    title->setAccessibleName(title->text());
    QLabel* subtitle = styledLabel(QStringLiteral("Next: ") + series.paddedNextNumber() +
                                       QStringLiteral(" · Padding ") + QString::number(series.padding),
                                   13, QFont::Normal, AppColors::secondaryText, this);
    subtitle->setObjectName(QStringLiteral("series_subtitle"));

    m_switch = new SwitchButton(this);
    m_switch->setObjectName(QStringLiteral("series_active_switch_") + series.id);
    m_switch->setAccessibleName(series.documentType + QStringLiteral(" series active"));
    m_switch->setChecked(series.active);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(chip, 0, Qt::AlignLeft);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    // Only the text column has a stretch, so it takes the spare width while the icon and the
    // switch keep their size at the two ends.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
}

}  // namespace trovel

/*
 * Draws one note as a tappable card and turns a tap on it into chosen() with the note's id. The
 * row keeps its own summary, so it does not depend on the list that supplied it.
 */
#include "features/procurement/grn_history_row.h"

#include "core/format/date_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

QString GrnHistoryRow::subtitleOf(const GRNSummary& grn)
{
    // Without a posting time the supplier name stands alone, with no trailing dot.
    if (!grn.postedAt)
        return grn.supplierName;
    return grn.supplierName + QStringLiteral(" · ") + formatDateTime(*grn.postedAt);
}

GrnHistoryRow::GrnHistoryRow(GRNSummary grn, QWidget* parent) : TappableCard(parent), m_grn(std::move(grn))
{
    setObjectName(QStringLiteral("grn_history_item_") + m_grn.id);
    setAccessibleName(m_grn.grnNumber);
    connect(this, &TappableCard::tapped, this, [this] { Q_EMIT chosen(m_grn.id); });

    // Read from m_grn, as everywhere in this body: the parameter grn has already been moved from.
    QLabel* number = styledLabel(m_grn.grnNumber, 15, QFont::Bold, AppColors::mainText, this);
    number->setObjectName(QStringLiteral("grn_history_item_number"));
    QLabel* subtitle = styledLabel(subtitleOf(m_grn), 12, QFont::Normal, AppColors::secondaryText, this);
    subtitle->setObjectName(QStringLiteral("grn_history_item_subtitle"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(number);
    texts->addWidget(subtitle);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);
    layout->addWidget(iconLabel(QStringLiteral("inventory"), AppColors::primary, 24, this), 0, Qt::AlignVCenter);
    // The stretch gives the texts all spare width and keeps the chevron at the right edge.
    layout->addLayout(texts, 1);
    layout->addWidget(iconLabel(QStringLiteral("chevron_right"), AppColors::secondaryText, 22, this));
}

}  // namespace trovel

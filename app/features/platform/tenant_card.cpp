/*
 * Builds the two cards of the tenants' list: one for a tenant and one for a headline figure. A
 * tenant card copies what it shows from the summary at construction and has no setter, so a
 * changed tenant needs a new card. A figure card is made first and filled later through setValue,
 * so it can stand in the layout before its number is known.
 */
#include "features/platform/tenant_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "features/platform/tenant_list_filter.h"
#include "features/platform/tenant_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The size is used both to draw the icon and to cut the pixmap, so the glyph fills its label
// without scaling.
QLabel* iconLabel(const QString& icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(IconFont::icon(icon, color, size).pixmap(size, size));
    return label;
}

}  // namespace

TenantCard::TenantCard(const TenantSummary& tenant, QWidget* parent) : TappableCard(parent)
{
    setObjectName(QStringLiteral("tenant_item_") + tenant.id);
    // The full name is given here because the label that shows it may be shortened.
    setAccessibleName(tenant.legalName);
    // The name may be cut on the card: anywhere over the card shows it whole.
    setToolTip(tenant.legalName);

    QFont bold = font();
    bold.setPixelSize(15);
    bold.setWeight(QFont::Bold);
    auto* name = new ElidedLabel(tenant.legalName, AppColors::mainText, bold, this);
    name->setObjectName(QStringLiteral("tenant_card_name"));
    QFont small = font();
    small.setPixelSize(12);
    auto* line = new ElidedLabel(tenantCardLine(tenant), AppColors::secondaryText, small, this);
    line->setObjectName(QStringLiteral("tenant_card_line"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Equal stretches above and below keep the two lines together in the middle when the card is
    // taller than they need.
    texts->addStretch(1);
    texts->addWidget(name);
    texts->addWidget(line);
    texts->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(initialBadge(tenant.legalName, AppColors::primary, AppColors::success, 44, this));
    // The texts take the spare width, so on a narrow card they are what gets shortened, while
    // badge, pill and chevron keep their size.
    row->addLayout(texts, 1);
    row->addWidget(statusPill(tenant.status, tenantStatusColor(tenant.status), QStringLiteral("tenant_card_status"), this),
                   0, Qt::AlignVCenter);
    row->addWidget(iconLabel(QStringLiteral("chevron_right"), AppColors::secondaryText, 20, this));
}

TenantFigureCard::TenantFigureCard(const QString& label, const QString& icon, const QColor& color, const QString& key,
                                   QWidget* parent)
    : CardFrame(parent)
{
    // The key names the card itself; the value label has the same name in every figure card and is
    // found through its card.
    setObjectName(key);
    auto* badge = new QLabel(this);
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(IconFont::icon(icon, color, 20).pixmap(20, 20));
    // The badge is tinted with the icon's own colour at an alpha of 31 out of 255, about 12
    // percent, so the icon stands out on it.
    badge->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, 31); border-radius: 10px;")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
    // Reads "0" until setValue is called.
    m_value = styledLabel(QStringLiteral("0"), 22, QFont::Bold, AppColors::mainText, this);
    m_value->setObjectName(QStringLiteral("tenant_figure_value"));
    m_value->setWordWrap(false);
    QLabel* caption = styledLabel(label, 12, QFont::Normal, AppColors::secondaryText, this);
    caption->setWordWrap(false);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_value);
    texts->addWidget(caption);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(badge);
    row->addLayout(texts, 1);
}

void TenantFigureCard::setValue(const QString& value)
{
    m_value->setText(value);
}

QString TenantFigureCard::value() const
{
    // The label's text is the only copy of the value, so this returns exactly what was last set.
    return m_value->text();
}

}  // namespace trovel

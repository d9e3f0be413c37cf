/*
 * Builds one card of the tax profile list from a profile, once, in the constructor. The row keeps
 * no copy of the profile and its signals carry none, so whoever creates the row must remember
 * which profile it stands for. A changed profile needs a new row.
 */
#include "features/products/tax_profile_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_button.h"
#include "features/products/supply_types.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr qreal inactiveOpacity = 0.55;
const QColor blueText = QColor::fromRgba(0xFF1D4ED8);
const QColor blueLight = QColor::fromRgba(0xFFDBEAFE);

}  // namespace

// Each rate is given two decimals, so 9 reads as 9.00, and the total is the profile's own
// totalRate() rather than a sum made here. A supply type without a label appears as its code.
QString TaxProfileRow::ratesLine(const TaxProfileDetail& profile)
{
    QString line = supplyTypeLabel(profile.supplyType) + QStringLiteral(" · Total ") + profile.totalRate().toFixed(2)
                   + QStringLiteral("% (CGST ") + profile.cgstRate.toFixed(2) + QStringLiteral(" / SGST ")
                   + profile.sgstRate.toFixed(2) + QStringLiteral(" / IGST ") + profile.igstRate.toFixed(2)
                   + QStringLiteral(" / CESS ") + profile.cessRate.toFixed(2) + QLatin1Char(')');
    if (!profile.active)
        line += QStringLiteral(" · Inactive");
    return line;
}

TaxProfileRow::TaxProfileRow(const TaxProfileDetail& profile, QWidget* parent) : TappableCard(parent)
{
    // The id keeps the names of the rows apart; the badge and the switch below use it in the same
    // way.
    setObjectName(QStringLiteral("tax_profile_item_") + profile.id);

    QLabel* title = styledLabel(profile.code + QStringLiteral(" — ") + profile.description, 15, QFont::DemiBold,
                                AppColors::mainText, this);
    title->setObjectName(QStringLiteral("tax_profile_row_title"));
    ChipLabel* badge = nullptr;
    if (profile.priceInclusive) {
        badge = new ChipLabel(QStringLiteral("Price incl. GST"), blueLight, blueText, {}, this);
        badge->setObjectName(QStringLiteral("tax_profile_inclusive_badge_") + profile.id);
    } else {
        badge = new ChipLabel(QStringLiteral("Price excl. GST"), AppColors::chipGrey, AppColors::secondaryText, {},
                              this);
    }
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // The title takes the spare width and the badge keeps its own, staying at the top when the
    // title is taller.
    top->addWidget(title, 1);
    top->addWidget(badge, 0, Qt::AlignTop);

    QLabel* rates = styledLabel(ratesLine(profile), 13, QFont::Normal, AppColors::secondaryText, this);
    rates->setObjectName(QStringLiteral("tax_profile_row_rates"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addLayout(top);
    texts->addWidget(rates);

    // The switch shows the stored flag until a reload brings the changed one.
    auto* active = new SwitchButton(this);
    active->setObjectName(QStringLiteral("tax_profile_active_switch_") + profile.id);
    active->setChecked(profile.active);
    active->setAccessibleName(QStringLiteral("Active"));
    // Listens to clicked, not toggled, so that setting the switch from code does not ask for a
    // write.
    connect(active, &SwitchButton::clicked, this, &TaxProfileRow::toggleRequested);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->setSpacing(12);
    layout->addLayout(texts, 1);
    layout->addWidget(active);

    // The effect covers the whole card with its children, the switch included. The row is only
    // faded, not disabled, so an inactive profile can still be opened or switched on again.
    if (!profile.active) {
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(inactiveOpacity);
        setGraphicsEffect(faded);
    }
}

}  // namespace trovel

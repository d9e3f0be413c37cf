/*
 * Builds the overview of one tenant as cards, once, from the record passed to the constructor.
 * Nothing refreshes the cards afterwards, so showing changed data takes a new widget. The buttons
 * and switches emit signals that carry the wanted new state, and whoever listens has to carry out
 * the change. Resizing alters just the margins and whether the two card columns stand side by side
 * or stacked.
 */
#include "features/platform/tenant_overview.h"

#include "core/layout/responsive_context.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/box_decoration.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/section_card.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_button.h"
#include "features/platform/tenant_look.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QToolButton>

namespace trovel {

namespace {

// The numbers are read as alpha, red, green, blue, so the leading FF makes each colour opaque.
const QColor brandingIndigo = QColor::fromRgba(0xFF4F46E5);
const QColor featureSky = QColor::fromRgba(0xFF0284C7);
const QColor headerFrom = QColor::fromRgba(0xFF115E59);
const QColor headerTo = QColor::fromRgba(0xFF134E4A);

constexpr int overviewWidthLimit = 1200;
constexpr int kvLabelWidth = 90;

// A label 90 pixels wide in small grey type, then the value, named key.
QWidget* kvRow(const QString& label, const QString& value, const QString& key, QWidget* parent)
{
    return labelledValueRow(label, value, key, kvLabelWidth, 12, parent);
}

// The button shows just an icon, so the tooltip text also serves as its accessible name. It is
// created without a parent; both callers hand it to a card through addTrailing.
QToolButton* editButton(const QString& tooltip, const QString& key)
{
    auto* button = new QToolButton;
    button->setObjectName(key);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(IconFont::icon(QStringLiteral("edit"), AppColors::secondaryText, 18));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// An empty text counts as unset: both a missing value and "" give otherwise.
QString orText(const std::optional<QString>& value, const QString& otherwise)
{
    return value && !value->isEmpty() ? *value : otherwise;
}

}  // namespace

// The order matters: mainColumn puts the first entry in the push card and lists the rest as
// modules, so a new module belongs after the first place. The list is built on the first call and
// lives until the program ends, so references to its entries stay valid.
const std::vector<TenantFeature>& tenantFeatures()
{
    static const std::vector<TenantFeature> features = {
        {QStringLiteral("push_notifications"), true}, {QStringLiteral("advanced_reports"), false},
        {QStringLiteral("multi_location"), false},    {QStringLiteral("sms_reminders"), false},
        {QStringLiteral("whatsapp_invoices"), false},
    };
    return features;
}

// The fallback applies only if the tenant's map lacks the code. A stored false for
// push_notifications therefore wins over its fallback of true.
bool tenantFeatureOn(const TenantDetail& tenant, const TenantFeature& feature)
{
    return tenant.features.value(feature.code, feature.fallback);
}

// Uses tenant during construction only and keeps no reference to it. m_page and m_columns must be
// set before applyWidth runs at the end.
TenantOverview::TenantOverview(const TenantDetail& tenant, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tenant_overview"));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(m_scroll);
    auto* centring = new QHBoxLayout(holder);
    auto* page = new QWidget(holder);
    page->setMaximumWidth(overviewWidthLimit);
    // In a window wider than the limit the layout centres the page, as it is the sole item and
    // cannot grow past 1200.
    centring->addWidget(page);
    m_page = centring;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(headerCard(tenant));
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columns->setSpacing(16);
    // The side and main columns share the width one to two: of the 1184 pixels a full-width page
    // leaves beside the gap, about 395 and 789.
    m_columns->addWidget(sideColumn(tenant), 1);
    m_columns->addWidget(mainColumn(tenant), 2);
    // Both columns were created without a parent; adding their layout here puts them under page,
    // which then owns them.
    column->addLayout(m_columns);
    column->addStretch(1);
    m_scroll->setWidget(holder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    applyWidth();
}

// Starts from the common card look and replaces its fill with a dark gradient, without a border,
// which is why the texts on it are white.
QWidget* TenantOverview::headerCard(const TenantDetail& tenant)
{
    BoxDecoration look = AppDecorations::card();
    look.gradient = diagonalGradient(headerFrom, headerTo);
    look.border.width = 0;
    auto* card = new CardFrame(nullptr, look);
    card->setObjectName(QStringLiteral("tenant_header_card"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(16);
    row->addWidget(initialBadge(tenant.legalName, AppColors::primary, AppColors::success, 56, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* name = styledLabel(tenant.legalName, 20, QFont::Bold, Qt::white, card);
    name->setObjectName(QStringLiteral("tenant_header_name"));
    texts->addWidget(name);
    QLabel* address = styledLabel(QStringList{tenant.addressLine1, tenant.city, tenant.stateCode}.join(QStringLiteral(", ")),
                                  13, QFont::Normal, QColor(255, 255, 255, 210), card);
    address->setObjectName(QStringLiteral("tenant_header_address"));
    texts->addWidget(address);
    row->addLayout(texts, 1);
    // Made by hand because statusPill would print the text in the status colour. On the dark
    // gradient the text stays white and the border carries the status colour.
    auto* pill = new QLabel(tenant.status, card);
    pill->setObjectName(QStringLiteral("tenant_header_status"));
    pill->setTextFormat(Qt::PlainText);
    pill->setAccessibleName(tenant.status);
    pill->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(255, 255, 255, 40); border: 1px solid %1;"
                                       " border-radius: 10px; padding: 3px 10px; font-size: 11px; font-weight: 700; }")
                            .arg(tenantStatusColor(tenant.status).name()));
    row->addWidget(pill, 0, Qt::AlignTop);
    return card;
}

// Stacks the status, plan and usage cards. The trailing stretch keeps them at their natural height
// when the main column is taller.
QWidget* TenantOverview::sideColumn(const TenantDetail& tenant)
{
    auto* side = new QWidget;
    auto* cards = new QVBoxLayout(side);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);

    const QColor statusColor = tenantStatusColor(tenant.status);
    auto* status = new SectionCard(QStringLiteral("toggle_on"), QStringLiteral("Status"), QString(), side, statusColor);
    status->body()->addWidget(
        statusPill(QStringLiteral("Current: ") + tenant.status, statusColor, QStringLiteral("tenant_detail_status"), status),
        0, Qt::AlignLeft);
    // Any status other than ACTIVE offers "Reactivate", so a tenant with an unknown status is also
    // asked to become ACTIVE. The object name follows the choice, so the button is found under one
    // of two names.
    const bool active = tenant.status == QLatin1String("ACTIVE");
    auto* change = new QPushButton(active ? QStringLiteral("Suspend") : QStringLiteral("Reactivate"), status);
    change->setObjectName(active ? QStringLiteral("tenant_suspend_button") : QStringLiteral("tenant_reactivate_button"));
    AppTheme::setKind(change, Kind::filled);
    change->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }")
                              .arg((active ? AppColors::pending : AppColors::success).name()));
    // The signal carries the status to move to, not the present one: a click on an ACTIVE tenant
    // sends SUSPENDED. The flag is copied, since the handler outlives this method.
    connect(change, &QPushButton::clicked, this, [this, active] {
        Q_EMIT statusChangeAsked(active ? QStringLiteral("SUSPENDED") : QStringLiteral("ACTIVE"));
    });
    status->body()->addWidget(change);
    cards->addWidget(status);

    auto* plan = new SectionCard(QStringLiteral("workspace_premium"), QStringLiteral("Plan & Billing"), QString(), side,
                                 AppColors::pending);
    QToolButton* editPlan = editButton(QStringLiteral("Edit Plan"), QStringLiteral("tenant_edit_plan_button"));
    connect(editPlan, &QToolButton::clicked, this, &TenantOverview::editPlanAsked);
    plan->addTrailing(editPlan);
    plan->body()->addWidget(kvRow(QStringLiteral("Plan"), tenant.planCode, QStringLiteral("tenant_plan_value"), plan));
    // The time is converted to local before its date is taken, so the day can differ from the
    // stored one: 20:00 UTC on 31 March reads as 1 April at UTC+5:30.
    plan->body()->addWidget(kvRow(QStringLiteral("Expires"),
                                  tenant.planExpiresAt ? tenant.planExpiresAt->toLocalTime().date().toString(Qt::ISODate)
                                                       : QStringLiteral("No expiry set"),
                                  QStringLiteral("tenant_expiry_value"), plan));
    cards->addWidget(plan);

    auto* usage = new SectionCard(QStringLiteral("insights"), QStringLiteral("Usage"), QString(), side);
    usage->body()->addWidget(kvRow(QStringLiteral("Staff users"), QString::number(tenant.userCount),
                                   QStringLiteral("tenant_staff_users_value"), usage));
    cards->addWidget(usage);
    cards->addStretch(1);
    return side;
}

// Stacks the branding, push and module cards. Branding values that are missing or empty show a
// bracketed note in place of a blank.
QWidget* TenantOverview::mainColumn(const TenantDetail& tenant)
{
    auto* main = new QWidget;
    auto* cards = new QVBoxLayout(main);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);

    auto* branding = new SectionCard(QStringLiteral("palette"), QStringLiteral("Whitelabel Branding"), QString(), main,
                                     brandingIndigo);
    QToolButton* editBranding = editButton(QStringLiteral("Edit Branding"), QStringLiteral("tenant_edit_branding_button"));
    connect(editBranding, &QToolButton::clicked, this, &TenantOverview::editBrandingAsked);
    branding->addTrailing(editBranding);
    const QString platformDefault = QStringLiteral("(using platform default)");
    branding->body()->addWidget(kvRow(QStringLiteral("App name"), orText(tenant.appDisplayName, platformDefault),
                                      QStringLiteral("tenant_app_name_value"), branding));
    branding->body()->addWidget(kvRow(QStringLiteral("Logo URL"), orText(tenant.logoUrl, QStringLiteral("(none)")),
                                      QStringLiteral("tenant_logo_url_value"), branding));
    branding->body()->addWidget(kvRow(QStringLiteral("Primary color"), orText(tenant.primaryColor, platformDefault),
                                      QStringLiteral("tenant_primary_color_value"), branding));
    cards->addWidget(branding);

    // Builds one line with a title and a switch. It may hold tenant by reference because it is
    // called within this method alone; the click handler inside it runs later and so copies the
    // code.
    const auto switchLine = [this, &tenant](const TenantFeature& feature, const QString& title, QWidget* card) {
        auto* line = new QWidget(card);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(styledLabel(title, 13, QFont::Normal, AppColors::mainText, line), 1);
        auto* toggle = new SwitchButton(line);
        toggle->setObjectName(QStringLiteral("tenant_feature_switch_") + feature.code);
        toggle->setAccessibleName(title);
        toggle->setChecked(tenantFeatureOn(tenant, feature));
        // Asks for the opposite of what the switch shows: a switch that is on sends false. This
        // needs isChecked to still give the loaded value when clicked arrives; a switch that
        // flipped itself first would ask for the state the tenant already has.
        connect(toggle, &SwitchButton::clicked, this, [this, toggle, code = feature.code] {
            Q_EMIT featureChangeAsked(code, !toggle->isChecked());
        });
        row->addWidget(toggle);
        return line;
    };

    auto* push = new SectionCard(QStringLiteral("notifications"), QStringLiteral("Push Notifications"), QString(), main);
    push->body()->addWidget(styledLabel(
        QStringLiteral("Master switch for this tenant. Turning this off blocks every push — sale, credit, stock, and "
                       "overdue alerts — regardless of what the shop has chosen in its own Settings screen."),
        12, QFont::Normal, AppColors::secondaryText, push));
    // The first entry of tenantFeatures must stay push_notifications, as the title here is fixed
    // text and would otherwise sit beside another flag's switch.
    push->body()->addWidget(switchLine(tenantFeatures().front(), QStringLiteral("Push notifications enabled"), push));
    cards->addWidget(push);

    auto* modules = new SectionCard(QStringLiteral("tune"), QStringLiteral("Feature Flags & Modules"), QString(), main,
                                    featureSky);
    // Starts at 1 because entry 0 has its own card above. The bare code serves as the title.
    for (std::size_t i = 1; i < tenantFeatures().size(); ++i)
        modules->body()->addWidget(switchLine(tenantFeatures()[i], tenantFeatures()[i].code, modules));
    cards->addWidget(modules);
    cards->addStretch(1);
    return main;
}

void TenantOverview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// Turning the direction of the one layout moves the existing cards, so nothing is rebuilt;
// stacked, the side column comes first. The margins lie outside the limited page: with margins of
// 24 it reaches its 1200 pixels at a width of 1248.
void TenantOverview::applyWidth()
{
    const ResponsiveContext context(this);
    const int margin = context.responsive(24, 16);
    m_page->setContentsMargins(margin, margin, margin, margin);
    m_columns->setDirection(context.isDesktop() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

}  // namespace trovel

#include "features/products/tax_profile_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/apply_change.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/load_page.h"
#include "core/ui/navigator.h"
#include "core/widgets/error_box.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "features/products/tax_profile_form.h"
#include "features/products/tax_profile_row.h"
#include "shared/catalogue/catalogue_banner.h"
#include "shared/catalogue/product_admin_api.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

namespace {

QWidget* emptyText(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("tax_profile_empty"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addStretch(1);
    for (const QString& line :
         {QStringLiteral("No tax profiles yet."),
          QStringLiteral("Create one for each GST rate your products need — mark it \"Price Includes GST\" if the "
                         "selling price already has tax baked in.")}) {
        QLabel* label = styledLabel(line, 14, QFont::Normal, AppColors::secondaryText, holder);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return holder;
}

}  // namespace

TaxProfileScreen::TaxProfileScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_api(services.apiClient())
    , m_create(services.authSession().pendingWrites().entry<TaxProfileDetail>(QStringLiteral("tax profile create")))
{
    AppTheme::fillBackground(this);

    auto* errorPlace = new QWidget(this);
    m_errorBox = new ErrorBox(QString(), ErrorBox::Retry::offered, errorPlace);
    m_errorBox->setObjectName(QStringLiteral("tax_profile_error"));
    connect(m_errorBox, &ErrorBox::retryClicked, this, [this] { detach(load()); });
    auto* errorLayout = new QVBoxLayout(errorPlace);
    errorLayout->setContentsMargins(16, 12, 16, 12);
    errorLayout->addWidget(m_errorBox);
    errorLayout->addStretch(1);

    const ScrollingColumn list = makeScrollingColumn(this, QMargins(16, 8, 16, 96), 8);
    list.area->setObjectName(QStringLiteral("tax_profile_list"));
    m_rowHolder = list.holder;
    list.rows->addStretch(1);
    m_rows = RowsInPlace<TaxProfileDetail>(list.rows);

    m_body = new QStackedWidget(this);
    m_body->insertWidget(loadingPage, new CentredSpinner(this));
    m_body->insertWidget(errorPage, errorPlace);
    m_body->insertWidget(emptyPage, emptyText(this));
    m_body->insertWidget(rowsPage, list.area);

    auto* bannerPlace = new QVBoxLayout;
    bannerPlace->setContentsMargins(16, 12, 16, 4);
    bannerPlace->addWidget(catalogueBanner(QStringLiteral("receipt_long"), QStringLiteral("GST Tax Configuration"),
                                           QStringLiteral("HSN slabs, inclusive/exclusive pricing & rate definitions"),
                                           this));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Tax Profiles (GST)"), this));
    layout->addLayout(bannerPlace);
    layout->addWidget(m_body, 1);

    auto* addButton =
        FloatingActionButton::iconOnly(QStringLiteral("add"), QStringLiteral("Add Tax Profile"), this);
    addButton->setObjectName(QStringLiteral("tax_profile_add_fab"));
    connect(addButton, &QPushButton::clicked, this, [this] { detach(openForm(std::nullopt)); });
    disableWhileInFlight(addButton, m_create);

    applyState();
    detach(load());
}

QCoro::Task<> TaxProfileScreen::load()
{
    co_await m_load.load(ProductAdminApi(m_api).listAllTaxProfiles(), [this](std::vector<TaxProfileDetail> profiles) {
        m_profiles = std::move(profiles);
        m_rows.show(m_profiles, [this](const TaxProfileDetail& profile) {
            auto* row = new TaxProfileRow(profile, m_rowHolder);
            connect(row, &TaxProfileRow::tapped, this, [this, profile] { detach(openForm(profile)); });
            connect(row, &TaxProfileRow::toggleRequested, this, [this, profile] { detach(toggleActive(profile)); });
            return row;
        });
    });
}

QCoro::Task<> TaxProfileScreen::openForm(std::optional<TaxProfileDetail> existing)
{
    QPointer<TaxProfileScreen> self(this);
    const bool saved = co_await askTaxProfile(m_api, std::move(existing), m_create, this);
    if (saved && Navigator::stillOpen(self))
        co_await load();
}

QCoro::Task<> TaxProfileScreen::toggleActive(TaxProfileDetail profile)
{
    ProductAdminApi products(m_api);
    co_await applyChange(this, products.setTaxProfileActive(profile.id, !profile.active), [this] { return load(); });
}

void TaxProfileScreen::applyState()
{
    showLoadPage(m_body, {loadingPage, errorPage, emptyPage, rowsPage}, m_errorBox, m_load, !m_profiles.empty());
}

}  // namespace trovel

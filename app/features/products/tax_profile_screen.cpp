/*
 * Shows the tax profiles and carries out the changes asked for on them. The constructor builds the
 * view and starts load(), which replaces m_profiles and the rows made from it. A tap or the add
 * button leads to openForm(), a row's switch to toggleActive(), and both come back to load() to
 * show the server's state instead of editing the rows. Drafts live in the session's pending
 * writes, not in the screen.
 */
#include "features/products/tax_profile_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/load_view.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/styled_label.h"
#include "features/products/tax_profile_form.h"
#include "features/products/tax_profile_row.h"
#include "shared/catalogue/catalogue_banner.h"
#include "shared/catalogue/product_admin_api.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The stretches before and after the two lines keep them in the vertical middle of the space
// given.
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

// The entry for creates is fetched once and kept, because both the form and the add button's state
// depend on the same one. Entries for updates are looked up by profile when a form opens.
TaxProfileScreen::TaxProfileScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_api(services.apiClient())
    , m_pendingWrites(services.authSession().pendingWrites())
    , m_create(m_pendingWrites.entry<TaxProfileDetail>(QStringLiteral("tax profile create")))
{
    AppTheme::fillBackground(this);

    const ScrollingColumn list = makeScrollingColumn(this, QMargins(16, 8, 16, 96), 8);
    list.area->setObjectName(QStringLiteral("tax_profile_list"));
    m_rowHolder = list.holder;
    list.rows->addStretch(1);
    m_rows = RowsInPlace<TaxProfileDetail>(list.rows);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("tax_profile_error");
    parts.content = list.area;
    parts.empty = emptyText(this);
    m_view = new LoadView(this, parts, this);
    // The question is answered from m_profiles at the moment it is asked, so load() has to keep
    // that vector in step with the rows.
    m_view->setHasContent([this] { return !m_profiles.empty(); });
    m_view->onRetry([this] { return load(); });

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
    layout->addWidget(m_view, 1);

    auto* addButton =
        FloatingActionButton::iconOnly(QStringLiteral("add"), QStringLiteral("Add Tax Profile"), this);
    addButton->setObjectName(QStringLiteral("tax_profile_add_fab"));
    connect(addButton, &QPushButton::clicked, this, [this] { detach(openForm(std::nullopt)); });
    // While a create is on its way the button cannot open a second form on the same pending entry.
    disableWhileInFlight(addButton, m_create);

    // Comes last because load() uses m_view, m_rows and m_rowHolder, which are set above.
    detach(load());
}

bool TaxProfileScreen::isLoading() const
{
    return m_view->isLoading();
}

QCoro::Task<> TaxProfileScreen::load()
{
    co_await m_view->load(ProductAdminApi(m_api).listAllTaxProfiles(), [this](std::vector<TaxProfileDetail> profiles) {
        // Stored before the rows are built, since they are made from m_profiles and not from the
        // reply.
        m_profiles = std::move(profiles);
        m_rows.show(m_profiles, [this](const TaxProfileDetail& profile) {
            auto* row = new TaxProfileRow(profile, m_rowHolder);
            // Both handlers capture the profile by value: the next load replaces the vector, and a
            // reference into it would dangle.
            connect(row, &TaxProfileRow::tapped, this, [this, profile] { detach(openForm(profile)); });
            connect(row, &TaxProfileRow::toggleRequested, this, [this, profile] { detach(toggleActive(profile)); });
            return row;
        });
    });
}

// Waits for the dialog and reloads only after a save, so cancelling costs no request.
QCoro::Task<> TaxProfileScreen::openForm(std::optional<TaxProfileDetail> existing)
{
    // The screen may be closed while the dialog is awaited. The guarded pointer lets the code
    // after the wait find that out before it touches any member.
    QPointer<TaxProfileScreen> self(this);
    // The entry is chosen while existing still holds its id; the next statement moves it away.
    PendingWrite<TaxProfileDetail> write = existing ? pendingTaxProfileUpdate(m_pendingWrites, existing->id) : m_create;
    const bool saved = co_await askTaxProfile(m_api, std::move(existing), std::move(write), this);
    if (saved && Navigator::stillOpen(self))
        co_await load();
}

// Sends the opposite of the flag the row was built with: an active profile asks for false. Since
// that copy stays fixed until a reload, a repeated click on the same row asks for the same state
// again and does not flip it back. The profile is taken by value so that it outlives the row that
// asked.
QCoro::Task<> TaxProfileScreen::toggleActive(TaxProfileDetail profile)
{
    co_await runWrite(this, ProductAdminApi(m_api).setTaxProfileActive(profile.id, !profile.active),
                      {.reload = [this] { return load(); }});
}

}  // namespace trovel

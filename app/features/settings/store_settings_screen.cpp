/*
 * Lays out the settings page as one load view inside another: the outer holds the whole scrolling
 * form, the inner just the notification card. The constructor builds the widgets, then starts both
 * loads side by side, so neither waits for the other. Each load hands its result to the child
 * widget that shows it, and the same two functions serve as the retry of their view and as the
 * reload given to the children. The save button sits here while the save runs in the form;
 * savingChanged keeps the two in step.
 */
#include "features/settings/store_settings_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/load_view.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/gradient_banner.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "features/settings/notification_prefs_card.h"
#include "features/settings/store_profile_form.h"
#include "shared/store/store_settings_api.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QColor settingsBannerFrom = QColor::fromRgba(0xFF0D9488);
const QColor settingsBannerTo = QColor::fromRgba(0xFF2563EB);

}  // namespace

StoreSettingsScreen::StoreSettingsScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("store_settings_error");
    // buildForm also sets m_profile, m_prefs and m_prefsView, which have no initial value, so it
    // must run before anything reads them, the two loads at the end included.
    parts.content = buildForm(services);
    m_profileView = new LoadView(this, parts, this);
    m_profileView->wordUnexpected(QStringLiteral("Loading the store profile failed: "),
                                  QStringLiteral("Unexpected error loading store settings: "));
    m_profileView->onRetry([this] { return loadProfile(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Store Settings"), this));
    layout->addWidget(m_profileView, 1);

    // A QCoro task starts at once and runs up to its first suspension, so both views and both
    // cards have to exist by here.
    detach(loadProfile());
    detach(loadPrefs());
}

bool StoreSettingsScreen::isLoading() const
{
    return m_profileView->isLoading();
}

// Covers the profile only; a save of the notification switches does not count.
bool StoreSettingsScreen::isSaving() const
{
    return m_profile->isSaving();
}

QWidget* StoreSettingsScreen::buildForm(AppServices& services)
{
    const ScrollingColumn column = makeScrollingColumn(this, QMargins(16, 16, 16, 24), 14);
    column.area->setObjectName(QStringLiteral("store_settings_form"));
    QWidget* holder = column.holder;
    column.rows->addWidget(gradientBanner(QStringLiteral("storefront"), QStringLiteral("Store & Brand Profile"),
                                          QStringLiteral("Manage legal entity, tax GSTIN, address & receipt branding"),
                                          settingsBannerFrom, settingsBannerTo, holder));
    m_profile = new StoreProfileForm(services, [this] { return loadProfile(); }, holder);
    column.rows->addWidget(m_profile);

    // The profile works on without the switches: their load has a view of its own.
    m_prefs = new NotificationPrefsCard(services, [this] { return loadPrefs(); }, holder);
    LoadViewParts prefsParts;
    prefsParts.failureKey = QStringLiteral("notification_prefs_error");
    prefsParts.content = m_prefs;
    prefsParts.failureLook = inlineFailureLook();
    prefsParts.failureMargins = QMargins();
    m_prefsView = new LoadView(this, prefsParts, holder);
    m_prefsView->onRetry([this] { return loadPrefs(); });
    column.rows->addWidget(m_prefsView);

    // Below the notification card, though it saves the profile only.
    m_save = new BusyButton(QStringLiteral("Save Store Settings"), Kind::filled, holder);
    m_save->setObjectName(QStringLiteral("store_settings_save_button"));
    m_save->setIcon(IconFont::icon(QStringLiteral("save"), AppColors::onPrimary, 18));
    m_save->setMinimumHeight(44);
    // The form is the connection's context, so the connection ends with the form and a click
    // cannot reach a deleted m_profile.
    connect(m_save, &QPushButton::clicked, m_profile, [this] { detach(m_profile->saveProfile()); });
    connect(m_profile, &StoreProfileForm::savingChanged, m_save, &BusyButton::setBusy);
    column.rows->addWidget(m_save);
    // The stretch takes the spare height, so on a tall window the cards stay together at the top.
    column.rows->addStretch(1);
    return column.area;
}

QCoro::Task<> StoreSettingsScreen::loadProfile()
{
    // The temporary API object lives until the whole co_await expression ends, so it outlasts the
    // request made through it.
    co_await m_profileView->load(StoreSettingsApi(m_services.apiClient()).getStoreProfile(),
                                 [this](StoreProfile profile) { m_profile->fill(profile); });
}

QCoro::Task<> StoreSettingsScreen::loadPrefs()
{
    co_await m_prefsView->load(StoreSettingsApi(m_services.apiClient()).getNotificationPrefs(),
                               [this](NotificationPrefs prefs) { m_prefs->showPrefs(std::move(prefs)); });
}

}  // namespace trovel

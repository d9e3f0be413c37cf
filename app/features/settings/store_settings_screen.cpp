#include "features/settings/store_settings_screen.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/load_page.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/error_box.h"
#include "core/widgets/gradient_banner.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/spinner.h"
#include "features/settings/notification_prefs_card.h"
#include "features/settings/store_profile_form.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

namespace {

enum SettingsPage { settingsLoading, settingsFailed, settingsForm };

const QColor settingsBannerFrom = QColor::fromRgba(0xFF0D9488);
const QColor settingsBannerTo = QColor::fromRgba(0xFF2563EB);

}  // namespace

StoreSettingsScreen::StoreSettingsScreen(AppServices& services, QWidget* parent) : QWidget(parent)
{
    AppTheme::fillBackground(this);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(new CentredSpinner(m_pages));
    m_error = new ErrorBox(QString(), ErrorBox::Retry::offered, m_pages);
    m_error->setObjectName(QStringLiteral("store_settings_error"));
    connect(m_error, &ErrorBox::retryClicked, this, [this] { detach(m_profile->loadProfile()); });
    auto* errorPage = new QWidget(m_pages);
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->addStretch(1);
    errorColumn->addWidget(m_error);
    errorColumn->addStretch(1);
    m_pages->addWidget(errorPage);
    m_pages->addWidget(buildForm(services));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Store Settings"), this));
    layout->addWidget(m_pages, 1);

    detach(m_profile->loadProfile());
    detach(m_prefs->load());
}

bool StoreSettingsScreen::isLoading() const
{
    return m_profile->profileLoad().isLoading();
}

bool StoreSettingsScreen::isSaving() const
{
    return m_profile->isSaving();
}

QWidget* StoreSettingsScreen::buildForm(AppServices& services)
{
    const ScrollingColumn column = makeScrollingColumn(m_pages, QMargins(16, 16, 16, 24), 14);
    column.area->setObjectName(QStringLiteral("store_settings_form"));
    QWidget* holder = column.holder;
    column.rows->addWidget(gradientBanner(QStringLiteral("storefront"), QStringLiteral("Store & Brand Profile"),
                                          QStringLiteral("Manage legal entity, tax GSTIN, address & receipt branding"),
                                          settingsBannerFrom, settingsBannerTo, holder));
    m_profile = new StoreProfileForm(services, holder);
    connect(m_profile, &StoreProfileForm::loadChanged, this, [this] { applyState(); });
    column.rows->addWidget(m_profile);
    m_prefs = new NotificationPrefsCard(services, holder);
    column.rows->addWidget(m_prefs);

    // Below the notification card, though it saves the profile only.
    m_save = new BusyButton(QStringLiteral("Save Store Settings"), Kind::filled, holder);
    m_save->setObjectName(QStringLiteral("store_settings_save_button"));
    m_save->setIcon(IconFont::icon(QStringLiteral("save"), AppColors::onPrimary, 18));
    m_save->setMinimumHeight(44);
    connect(m_save, &QPushButton::clicked, m_profile, [this] { detach(m_profile->saveProfile()); });
    connect(m_profile, &StoreProfileForm::savingChanged, m_save, &BusyButton::setBusy);
    column.rows->addWidget(m_save);
    column.rows->addStretch(1);
    return column.area;
}

void StoreSettingsScreen::applyState()
{
    showLoadPage(m_pages, {settingsLoading, settingsFailed, -1, settingsForm}, m_error, m_profile->profileLoad(), true);
}

}  // namespace trovel

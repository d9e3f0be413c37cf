/*
 * Edits the platform's default branding in a form beside a live preview. load fetches the stored
 * settings through a LoadView and fill puts them in the fields, whose change signals in turn draw
 * the preview. save requires an app name, sends the four trimmed texts and then refreshes this
 * device's branding. m_loaded and m_saving govern both save and its button, so nothing is sent
 * before the first load has arrived or while another save runs. A refused save leaves the fields
 * as typed and shows its message above the button.
 */
#include "features/platform/platform_settings_screen.h"

#include "core/async/detach.h"
#include "core/layout/responsive_context.h"
#include "core/services/app_services.h"
#include "core/services/branding_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/section_card.h"
#include "core/widgets/styled_label.h"
#include "features/platform/branding_preview.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int settingsWidthLimit = 1200;
// Stretch factors for the two cards. Side by side at the full 1200 pixels, less the 16 between
// them, 1184 are shared 3 to 2: about 710 for the form and 474 for the preview.
constexpr int formShare = 3;
constexpr int previewShare = 2;

// The save, and then this device's branding read again, so the report follows what it shows.
QCoro::Task<> saveSettings(PlatformApiClient* client, BrandingProvider* branding, QString appName, QString tagline,
                           QString logoUrl, QString colour)
{
    // The temporary PlatformApi lives until the whole expression ends, and so across the await.
    // The texts are parameters by value, which the coroutine keeps for itself.
    co_await PlatformApi(*client).updatePlatformSettings(std::move(appName), std::move(tagline), std::move(logoUrl),
                                                         std::move(colour));
    // Reached only when the update went through, since an exception from it leaves the coroutine
    // first.
    co_await branding->refresh();
}

}  // namespace

PlatformSettingsScreen::PlatformSettingsScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("platform_settings_page"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    m_pageMargins = new QHBoxLayout(holder);
    auto* column = new QWidget(holder);
    column->setMaximumWidth(settingsWidthLimit);
    m_pageMargins->addWidget(column);
    // A plain QBoxLayout, because applyWidth has to turn its direction at run time.
    m_cards = new QBoxLayout(QBoxLayout::LeftToRight, column);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(16);

    auto* form = new SectionCard(QStringLiteral("palette"), QStringLiteral("Platform Default Branding"),
                                 QStringLiteral("Shown wherever a tenant has not set their own whitelabel override — "
                                                "including the login screen, which by definition has no tenant context yet."),
                                 column);
    m_appName = addField(form, form->body(), QStringLiteral("App Name"), QStringLiteral("badge"),
                         QStringLiteral("platform_settings_app_name_field"));
    m_appNameMessage = styledLabel(QString(), 12, QFont::Normal, AppColors::error, form);
    m_appNameMessage->setObjectName(QStringLiteral("platform_settings_app_name_message"));
    m_appNameMessage->hide();
    form->body()->addWidget(m_appNameMessage);
    m_tagline = addField(form, form->body(), QStringLiteral("Tagline"), QStringLiteral("short_text"),
                         QStringLiteral("platform_settings_tagline_field"));
    m_logoUrl = addField(form, form->body(), QStringLiteral("Logo URL (optional)"), QStringLiteral("image"),
                         QStringLiteral("platform_settings_logo_field"));
    m_colour = addField(form, form->body(), QStringLiteral("Primary Color (#RRGGBB, optional)"),
                        QStringLiteral("color_lens"), QStringLiteral("platform_settings_color_field"));
    m_saveError = new FailureBox(QStringLiteral("platform_settings_save_error"), FailureBox::Retry::none,
                                 inlineFailureLook(QString()), form);
    m_saveError->hide();
    form->body()->addWidget(m_saveError);
    m_saveButton = new QPushButton(QStringLiteral("Save Changes"), form);
    m_saveButton->setObjectName(QStringLiteral("platform_settings_save_button"));
    AppTheme::setKind(m_saveButton, Kind::filled);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { detach(save()); });
    form->body()->addWidget(m_saveButton);
    // Takes up the spare height when the card is taller than its fields, which keeps them together
    // at the top.
    form->body()->addStretch(1);
    m_cards->addWidget(form, formShare);

    auto* previewCard = new SectionCard(QStringLiteral("visibility"), QStringLiteral("Live Preview"),
                                        QStringLiteral("How the login screen looks with these values."), column);
    m_preview = new BrandingPreview(previewCard);
    previewCard->body()->addWidget(m_preview, 1);
    m_cards->addWidget(previewCard, previewShare);
    scroll->setWidget(holder);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("platform_settings_error");
    parts.content = scroll;
    m_view = new LoadView(this, parts, this);
    m_view->onRetry([this] { return load(); });
    // The button's state depends on the view's error, so it is worked out again whenever the view
    // reports a change of what it shows.
    m_view->onShown([this] { showSaving(); });

    // The logo field is left out because the preview takes only the name, the tagline and the
    // colour.
    for (QLineEdit* field : {m_appName, m_tagline, m_colour})
        connect(field, &QLineEdit::textChanged, this, &PlatformSettingsScreen::showPreview);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    applyWidth();
    // m_loaded is still false here, so the button starts disabled until the first load fills the
    // form.
    showSaving();
    detach(load());
}

QLineEdit* PlatformSettingsScreen::addField(QWidget* card, QBoxLayout* into, const QString& label, const QString& icon,
                                            const QString& key)
{
    auto* field = new LabelledField(label, icon, card);
    field->edit()->setObjectName(key);
    into->addWidget(field);
    return field->edit();
}

// Serves both the first load and a retry. A message left by an earlier save is taken away, as the
// fields are about to be filled anew.
QCoro::Task<> PlatformSettingsScreen::load()
{
    m_saveError->hide();
    co_await m_view->load(PlatformApi(m_services.platformApiClient()).getPlatformSettings(),
                          [this](PlatformSettings settings) { fill(settings); });
}

// A missing logo or colour becomes an empty field. setText emits textChanged when the text
// differs, so the preview follows without a call of its own.
void PlatformSettingsScreen::fill(const PlatformSettings& settings)
{
    m_appName->setText(settings.appName);
    m_tagline->setText(settings.appTagline);
    m_logoUrl->setText(settings.logoUrl.value_or(QString()));
    m_colour->setText(settings.primaryColor.value_or(QString()));
    m_loaded = true;
}

QCoro::Task<> PlatformSettingsScreen::save()
{
    // Repeats the button's conditions, so that save is sound whoever calls it: sending before a
    // load would overwrite the stored branding with empty fields.
    if (m_saving || !m_loaded)
        co_return;
    // A name of spaces alone counts as missing, since it would be trimmed to nothing before
    // sending.
    const bool named = !m_appName->text().trimmed().isEmpty();
    m_appNameMessage->setText(named ? QString() : QStringLiteral("Required"));
    m_appNameMessage->setVisible(!named);
    if (!named)
        co_return;
    QPointer<PlatformSettingsScreen> self(this);
    m_saveError->hide();
    WriteOptions<void> options;
    options.done = QStringLiteral("Platform default branding updated");
    options.refusal = RefusalShown::byScreen;
    // The flag is a member and not a local because showSaving and the test at the top of save read
    // it too.
    options.busy = &m_saving;
    options.showBusy = [this] { showSaving(); };
    // The texts are taken now, as values, so typing during the save does not change what is sent.
    QCoro::Task<> write = saveSettings(&m_services.platformApiClient(), &m_services.brandingProvider(),
                                       m_appName->text().trimmed(), m_tagline->text().trimmed(),
                                       m_logoUrl->text().trimmed(), m_colour->text().trimmed());
    const SentWrite<void> sent = co_await runWrite(this, std::move(write), std::move(options));
    // A write that was taken needs nothing more here. Otherwise the screen must still be open
    // before m_saveError is touched, and only then is the refusal read.
    if (sent.taken() || !Navigator::stillOpen(self))
        co_return;
    m_saveError->showFailure(sent.refusal->message(), false);
    m_saveError->show();
}

// Passes the texts as typed, while save trims them, so outer spaces can reach the preview but not
// the server.
void PlatformSettingsScreen::showPreview()
{
    m_preview->showBranding(m_appName->text(), m_tagline->text(), m_colour->text());
}

void PlatformSettingsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// Sets the page margins and places the cards side by side at desktop widths, or the preview under
// the form otherwise. The constructor calls it once, and each resize calls it again.
void PlatformSettingsScreen::applyWidth()
{
    const ResponsiveContext context(this);
    const int margin = context.responsive(24, 16);
    m_pageMargins->setContentsMargins(margin, margin, margin, margin);
    m_cards->setDirection(context.isDesktop() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void PlatformSettingsScreen::showSaving()
{
    m_saveButton->setText(m_saving ? QStringLiteral("Saving…") : QStringLiteral("Save Changes"));
    // The error test is not covered by m_loaded, which stays true after a first success: if a
    // later load fails, only the view's error keeps the button disabled.
    m_saveButton->setEnabled(!m_saving && m_loaded && !m_view->errorText());
}

}  // namespace trovel

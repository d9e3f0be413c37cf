#include "features/settings/store_settings_screen.h"

#include "core/async/detach.h"
#include "core/errors/error_hooks.h"
#include "core/format/trimmed_text.h"
#include "core/images/logo_data_uri.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/apply_change.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/load_page.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/sent_write.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/error_box.h"
#include "core/widgets/gradient_banner.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/scrolling_column.h"
#include "core/widgets/section_card.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_button.h"
#include "features/settings/logo_choice.h"
#include "shared/store/store_settings_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <source_location>

namespace trovel {

namespace {

enum SettingsPage { settingsLoading, settingsFailed, settingsForm };

// The text fields in the order of the profile.
enum ProfileField {
    legalNameField,
    tradeNameField,
    gstinField,
    fssaiField,
    phoneField,
    emailField,
    addressLine1Field,
    addressLine2Field,
    cityField,
    districtField,
    stateCodeField,
    postalCodeField,
    invoicePrefixField,
    receiptHeaderField,
    receiptFooterField,
    profileFieldCount
};

constexpr int logoPreviewSize = 84;
const QColor settingsBannerFrom = QColor::fromRgba(0xFF0D9488);
const QColor settingsBannerTo = QColor::fromRgba(0xFF2563EB);

struct PrefSwitch {
    const char* key;
    const char* title;
    const char* subtitle;
    bool NotificationPrefs::*field;
};

const PrefSwitch prefSwitches[] = {
    {"notify_sale_completed_switch", "Sale completed", "Every finalized sale, cash or credit",
     &NotificationPrefs::saleCompleted},
    {"notify_credit_sale_switch", "Credit sale", "A sale billed to a customer's account", &NotificationPrefs::creditSale},
    {"notify_credit_limit_breach_switch", "Credit limit exceeded", "A credit sale pushed a customer over their limit",
     &NotificationPrefs::creditLimitBreach},
    {"notify_low_stock_switch", "Low stock", "A product drops to or below its reorder level", &NotificationPrefs::lowStock},
    {"notify_out_of_stock_switch", "Out of stock", "A product runs out completely", &NotificationPrefs::outOfStock},
    {"notify_payment_overdue_switch", "Payment overdue",
     "Daily reminder of customers who still owe and haven't paid in a while", &NotificationPrefs::paymentOverdue},
};

// One save of the screen: a refusal shown; the stored value of the reply put in place, then
// done; a reply that could not be read is a save all the same, so done and the part read again
// (the reply is printed with the save that sent it). Nothing is shown once screen has closed.
template <class T>
QCoro::Task<> saveThenApply(QWidget* screen, QCoro::Task<T> write, QString done, std::function<void(T)> apply,
                            Reload reload, std::source_location where = std::source_location::current())
{
    const QPointer<QWidget> self(screen);
    SentWrite<T> sent = co_await sendWrite(std::move(write), where);
    if (!Navigator::stillOpen(self))
        co_return;
    if (!sent.taken()) {
        showMessageBar(sent.refusal->message());
        co_return;
    }
    if (sent.reply) {
        apply(std::move(*sent.reply));
        showMessageBar(done);
        co_return;
    }
    co_await reportThenReload(done, reload);
}

}  // namespace

QString StoreSettingsScreen::TextField::text() const
{
    return line ? line->text() : block->toPlainText();
}

void StoreSettingsScreen::TextField::setText(const QString& text) const
{
    if (line)
        line->setText(text);
    else
        block->setPlainText(text);
}

StoreSettingsScreen::StoreSettingsScreen(AppServices& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);
    m_fields.reserve(profileFieldCount);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(new CentredSpinner(m_pages));
    m_error = new ErrorBox(QString(), ErrorBox::Retry::offered, m_pages);
    m_error->setObjectName(QStringLiteral("store_settings_error"));
    connect(m_error, &ErrorBox::retryClicked, this, [this] { detach(loadProfile()); });
    auto* errorPage = new QWidget(m_pages);
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->addStretch(1);
    errorColumn->addWidget(m_error);
    errorColumn->addStretch(1);
    m_pages->addWidget(errorPage);
    m_pages->addWidget(buildForm());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Store Settings"), this));
    layout->addWidget(m_pages, 1);

    m_load.wordUnexpected(QStringLiteral("StoreSettingsScreen._load failed: "),
                          QStringLiteral("Unexpected error loading store settings: "));
    showLogo();
    showPrefs();
    detach(loadProfile());
    detach(loadPrefs());
}

QWidget* StoreSettingsScreen::buildForm()
{
    const ScrollingColumn column = makeScrollingColumn(m_pages, QMargins(16, 16, 16, 24), 14);
    column.area->setObjectName(QStringLiteral("store_settings_form"));
    QWidget* holder = column.holder;
    column.rows->addWidget(gradientBanner(QStringLiteral("storefront"), QStringLiteral("Store & Brand Profile"),
                                          QStringLiteral("Manage legal entity, tax GSTIN, address & receipt branding"),
                                          settingsBannerFrom, settingsBannerTo, holder));
    column.rows->addWidget(buildLogoCard(holder));

    auto* identity = new SectionCard(QStringLiteral("badge"), QStringLiteral("Shop Identity & Tax"),
                                     QStringLiteral("Legal names and statutory registration licenses"), holder,
                                     AppColors::secondary);
    addField(identity, QStringLiteral("Legal Name"), QStringLiteral("business"), QStringLiteral("store_settings_legal_name"), true);
    addField(identity, QStringLiteral("Trade Name"), QStringLiteral("storefront"), QStringLiteral("store_settings_trade_name"), false);
    addField(identity, QStringLiteral("GSTIN"), QStringLiteral("receipt_long"), QStringLiteral("store_settings_gstin"), false);
    addField(identity, QStringLiteral("FSSAI License No."), QStringLiteral("verified"), QStringLiteral("store_settings_fssai"), false);
    column.rows->addWidget(identity);

    auto* contact = new SectionCard(QStringLiteral("contact_phone"), QStringLiteral("Contact Information"),
                                    QStringLiteral("Store phone and customer care communications"), holder,
                                    AppColors::success);
    addField(contact, QStringLiteral("Phone"), QStringLiteral("phone"), QStringLiteral("store_settings_phone"), false)
        .line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    addField(contact, QStringLiteral("Email"), QStringLiteral("email"), QStringLiteral("store_settings_email"), false)
        .line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column.rows->addWidget(contact);

    auto* location = new SectionCard(QStringLiteral("location_on"), QStringLiteral("Store Location & Address"),
                                     QStringLiteral("Physical outlet address printed on tax invoices"), holder,
                                     AppColors::error);
    addField(location, QStringLiteral("Address Line 1"), QStringLiteral("home"), QStringLiteral("store_settings_address_line1"), true);
    addField(location, QStringLiteral("Address Line 2"), QStringLiteral("home_work"), QStringLiteral("store_settings_address_line2"), false);
    addField(location, QStringLiteral("City"), QStringLiteral("location_city"), QStringLiteral("store_settings_city"), true);
    addField(location, QStringLiteral("District"), QStringLiteral("map"), QStringLiteral("store_settings_district"), false);
    addField(location, QStringLiteral("State Code"), QStringLiteral("flag"), QStringLiteral("store_settings_state_code"), true);
    addField(location, QStringLiteral("Postal Code"), QStringLiteral("markunread_mailbox"), QStringLiteral("store_settings_postal_code"), false)
        .line->setInputMethodHints(Qt::ImhDigitsOnly);
    column.rows->addWidget(location);

    auto* billing = new SectionCard(QStringLiteral("receipt"), QStringLiteral("Billing & Invoice Prefix"),
                                    QStringLiteral("Sequential invoice numbering prefix"), holder, AppColors::pending);
    addField(billing, QStringLiteral("Invoice Prefix"), QStringLiteral("tag"), QStringLiteral("store_settings_invoice_prefix"), true);
    column.rows->addWidget(billing);

    auto* receipt = new SectionCard(QStringLiteral("print"), QStringLiteral("Receipt Header & Footer"),
                                    QStringLiteral("Custom greetings and terms printed on physical slips"), holder,
                                    AppColors::gradientBlue);
    addField(receipt, QStringLiteral("Receipt Header"), {}, QStringLiteral("store_settings_receipt_header"), false, true);
    addField(receipt, QStringLiteral("Receipt Footer"), {}, QStringLiteral("store_settings_receipt_footer"), false, true);
    column.rows->addWidget(receipt);

    m_prefsCard = buildPrefsCard(holder);
    column.rows->addWidget(m_prefsCard);

    m_save = new BusyButton(QStringLiteral("Save Store Settings"), Kind::filled, holder);
    m_save->setObjectName(QStringLiteral("store_settings_save_button"));
    m_save->setIcon(IconFont::icon(QStringLiteral("save"), AppColors::onPrimary, 18));
    m_save->setMinimumHeight(44);
    connect(m_save, &QPushButton::clicked, this, [this] { detach(saveProfile()); });
    column.rows->addWidget(m_save);
    column.rows->addStretch(1);
    return column.area;
}

StoreSettingsScreen::TextField& StoreSettingsScreen::addField(SectionCard* card, const QString& label,
                                                              const QString& icon, const QString& key, bool required,
                                                              bool twoLines)
{
    TextField field;
    field.label = label;
    field.required = required;
    const QString shown = required ? label + QStringLiteral(" *") : label;
    if (twoLines) {
        auto* title = new QLabel(shown, card);
        AppTheme::setKind(title, Kind::fieldLabel);
        field.block = new QPlainTextEdit(card);
        field.block->setObjectName(key);
        field.block->setAccessibleName(label);
        field.block->setTabChangesFocus(true);
        field.block->setFixedHeight(field.block->fontMetrics().lineSpacing() * 2 + 18);
        card->body()->addWidget(title);
        card->body()->addWidget(field.block);
    } else {
        auto* entry = new LabelledField(shown, icon, card);
        field.line = entry->edit();
        field.line->setObjectName(key);
        card->body()->addWidget(entry);
    }
    field.message = styledLabel(QString(), 12, QFont::Normal, AppColors::error, card);
    field.message->setObjectName(key + QStringLiteral("_message"));
    field.message->hide();
    card->body()->addWidget(field.message);
    m_fields.push_back(field);
    return m_fields.back();
}

SectionCard* StoreSettingsScreen::buildLogoCard(QWidget* parent)
{
    auto* card = new SectionCard(QStringLiteral("image"), QStringLiteral("Store Logo"),
                                 QStringLiteral("Printed on the invoice PDF and shown in the app header"), parent);
    m_logoPreview = new QLabel(card);
    m_logoPreview->setObjectName(QStringLiteral("store_settings_logo_preview"));
    m_logoPreview->setFixedSize(logoPreviewSize, logoPreviewSize);
    m_logoPreview->setAlignment(Qt::AlignCenter);
    m_logoPreview->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 12px;")
                                     .arg(AppColors::background.name(), AppColors::border.name()));

    m_uploadLogo = new QPushButton(card);
    m_uploadLogo->setObjectName(QStringLiteral("store_settings_upload_logo_button"));
    AppTheme::setKind(m_uploadLogo, Kind::outlined);
    connect(m_uploadLogo, &QPushButton::clicked, this, [this] { detach(pickLogo()); });
    m_removeLogo = new QPushButton(QStringLiteral("Remove"), card);
    m_removeLogo->setObjectName(QStringLiteral("store_settings_remove_logo_button"));
    AppTheme::setKind(m_removeLogo, Kind::text);
    m_removeLogo->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::error.name()));
    connect(m_removeLogo, &QPushButton::clicked, this, [this] {
        m_logoChoice = LogoChoice::removed;
        showLogo();
    });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_uploadLogo);
    buttons->addWidget(m_removeLogo);
    buttons->addStretch(1);
    auto* side = new QVBoxLayout;
    side->setSpacing(8);
    side->addWidget(styledLabel(QStringLiteral("PNG, JPEG, or WEBP · shown on your invoice header and here in the app"),
                                13, QFont::Normal, AppColors::secondaryText, card));
    side->addLayout(buttons);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(m_logoPreview, 0, Qt::AlignTop);
    row->addLayout(side, 1);
    card->body()->addLayout(row);
    return card;
}

SectionCard* StoreSettingsScreen::buildPrefsCard(QWidget* parent)
{
    auto* card = new SectionCard(QStringLiteral("notifications_active"), QStringLiteral("Notification Preferences"),
                                 QStringLiteral("Choose which events push a notification to this shop's devices"), parent,
                                 AppColors::secondary);
    card->setObjectName(QStringLiteral("notification_prefs_card"));
    for (const PrefSwitch& pref : prefSwitches) {
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(styledLabel(QString::fromUtf8(pref.title), 14, QFont::DemiBold, AppColors::mainText, card));
        texts->addWidget(styledLabel(QString::fromUtf8(pref.subtitle), 12, QFont::Normal, AppColors::secondaryText, card));
        auto* toggle = new SwitchButton(card);
        toggle->setObjectName(QLatin1String(pref.key));
        toggle->setAccessibleName(QString::fromUtf8(pref.title));
        connect(toggle, &SwitchButton::clicked, this, [this, field = pref.field] {
            if (!m_prefs)
                return;
            NotificationPrefs changed = *m_prefs;
            changed.*field = !((*m_prefs).*field);
            m_prefs = changed;
            showPrefs();
        });
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addLayout(texts, 1);
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        card->body()->addLayout(row);
        m_switches.push_back(toggle);
    }
    m_savePrefs = new BusyButton(QStringLiteral("Save Notification Preferences"), Kind::filled, card);
    m_savePrefs->setObjectName(QStringLiteral("save_notification_prefs_button"));
    connect(m_savePrefs, &QPushButton::clicked, this, [this] { detach(savePrefs()); });
    card->body()->addWidget(m_savePrefs, 0, Qt::AlignRight);
    return card;
}

QCoro::Task<> StoreSettingsScreen::loadProfile()
{
    co_await m_load.load(StoreSettingsApi(m_services.apiClient()).getStoreProfile(),
                         [this](StoreProfile profile) { fill(profile); });
}

QCoro::Task<> StoreSettingsScreen::loadPrefs()
{
    QPointer<StoreSettingsScreen> self(this);
    const auto loaded = qScopeGuard([&] {
        if (self) {
            m_prefsLoading = false;
            showPrefs();
        }
    });
    try {
        const NotificationPrefs prefs = co_await StoreSettingsApi(m_services.apiClient()).getNotificationPrefs();
        if (self)
            m_prefs = prefs;
    } catch (...) {
        // The card stays hidden and nothing is said: the profile works on without it.
        printFailure(QStringLiteral("StoreSettingsScreen._loadNotificationPrefs failed: "), std::current_exception());
    }
}

QCoro::Task<> StoreSettingsScreen::saveProfile()
{
    if (m_saving || !validate())
        co_return;
    QPointer<StoreSettingsScreen> self(this);
    const BusyFlagScope saving(this, m_saving, [this] { showSaving(); });
    try {
        StoreSettingsApi api(m_services.apiClient());
        QCoro::Task<StoreProfile> write = api.updateStoreProfile(drafted());
        const std::function<void(StoreProfile)> apply = [this](StoreProfile stored) { fill(stored); };
        const Reload reload = [self]() -> QCoro::Task<> {
            if (self)
                co_await self->loadProfile();
        };
        QCoro::Task<> settling =
            saveThenApply(this, std::move(write), QStringLiteral("Store settings saved"), apply, reload);
        co_await std::move(settling);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        printFailure(QStringLiteral("StoreSettingsScreen._save failed: "), failure);
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Save failed: ") + errorText(failure));
    }
}

QCoro::Task<> StoreSettingsScreen::savePrefs()
{
    if (!m_prefs || m_prefsSaving)
        co_return;
    QPointer<StoreSettingsScreen> self(this);
    const BusyFlagScope saving(this, m_prefsSaving, [this] { showSaving(); });
    try {
        StoreSettingsApi api(m_services.apiClient());
        QCoro::Task<NotificationPrefs> write = api.updateNotificationPrefs(*m_prefs);
        const std::function<void(NotificationPrefs)> apply = [this](NotificationPrefs stored) {
            m_prefs = std::move(stored);
            showPrefs();
        };
        const Reload reload = [self]() -> QCoro::Task<> {
            if (self)
                co_await self->loadPrefs();
        };
        QCoro::Task<> settling =
            saveThenApply(this, std::move(write), QStringLiteral("Notification preferences saved"), apply, reload);
        co_await std::move(settling);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        printFailure(QStringLiteral("StoreSettingsScreen._saveNotificationPrefs failed: "), failure);
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Save failed: ") + errorText(failure));
    }
}

QCoro::Task<> StoreSettingsScreen::pickLogo()
{
    QPointer<StoreSettingsScreen> self(this);
    std::optional<PickedFile> file;
    try {
        file = co_await ImagePicker::current().pickImage(this);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        printFailure(QStringLiteral("StoreSettingsScreen._pickLogo failed: "), failure);
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Could not open the file picker: ") + errorText(failure));
        co_return;
    }
    if (!file || !Navigator::stillOpen(self))
        co_return;
    const LogoPick pick = logoDataUriFor(*file);
    if (const auto* refusal = std::get_if<LogoRefusal>(&pick)) {
        showMessageBar(refusal->message);
        co_return;
    }
    m_pickedLogo = std::get<QString>(pick);
    m_logoChoice = LogoChoice::picked;
    showLogo();
}

void StoreSettingsScreen::fill(const StoreProfile& profile)
{
    const auto optional = [this](ProfileField field, const std::optional<QString>& value) {
        m_fields[field].setText(value.value_or(QString()));
    };
    m_fields[legalNameField].setText(profile.legalName);
    optional(tradeNameField, profile.tradeName);
    optional(gstinField, profile.gstin);
    optional(fssaiField, profile.fssaiLicenseNo);
    optional(phoneField, profile.phone);
    optional(emailField, profile.email);
    m_fields[addressLine1Field].setText(profile.addressLine1);
    optional(addressLine2Field, profile.addressLine2);
    m_fields[cityField].setText(profile.city);
    optional(districtField, profile.district);
    m_fields[stateCodeField].setText(profile.stateCode);
    optional(postalCodeField, profile.postalCode);
    m_fields[invoicePrefixField].setText(profile.invoicePrefix);
    optional(receiptHeaderField, profile.receiptHeader);
    optional(receiptFooterField, profile.receiptFooter);
    for (const TextField& field : m_fields)
        field.message->hide();
    m_storedLogo = profile.logoDataUri;
    m_logoChoice = LogoChoice::keep;
    m_pickedLogo.clear();
    showLogo();
}

bool StoreSettingsScreen::validate()
{
    bool passed = true;
    for (const TextField& field : m_fields) {
        const bool missing = field.required && field.text().trimmed().isEmpty();
        field.message->setText(missing ? field.label + QStringLiteral(" is required") : QString());
        field.message->setVisible(missing);
        passed = passed && !missing;
    }
    return passed;
}

StoreProfile StoreSettingsScreen::drafted() const
{
    const auto required = [this](ProfileField field) { return m_fields[field].text().trimmed(); };
    const auto optional = [this](ProfileField field) { return trimmedOrNone(m_fields[field].text()); };
    StoreProfile profile;
    profile.legalName = required(legalNameField);
    profile.tradeName = optional(tradeNameField);
    profile.gstin = optional(gstinField);
    profile.fssaiLicenseNo = optional(fssaiField);
    profile.phone = optional(phoneField);
    profile.email = optional(emailField);
    profile.addressLine1 = required(addressLine1Field);
    profile.addressLine2 = optional(addressLine2Field);
    profile.city = required(cityField);
    profile.district = optional(districtField);
    profile.stateCode = required(stateCodeField);
    profile.postalCode = optional(postalCodeField);
    profile.invoicePrefix = required(invoicePrefixField);
    profile.receiptHeader = optional(receiptHeaderField);
    profile.receiptFooter = optional(receiptFooterField);
    profile.logoDataUri = logoToSave();
    return profile;
}

std::optional<QString> StoreSettingsScreen::logoToSave() const
{
    switch (m_logoChoice) {
    case LogoChoice::removed:
        return std::nullopt;
    case LogoChoice::picked:
        return m_pickedLogo;
    case LogoChoice::keep:
        break;
    }
    return m_storedLogo;
}

void StoreSettingsScreen::showLogo()
{
    // Bytes that decode count as a logo, even when they are no picture: the preview then keeps
    // the placeholder.
    const std::optional<QString> logo = logoToSave();
    const bool hasLogo = logoBytes(logo).has_value();
    const std::optional<QImage> image = hasLogo ? logoImage(logo) : std::nullopt;
    if (image) {
        m_logoPreview->setPixmap(QPixmap::fromImage(image->scaled(logoPreviewSize - 8, logoPreviewSize - 8,
                                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else {
        m_logoPreview->setPixmap(IconFont::icon(QStringLiteral("storefront"), AppColors::secondaryText, 36).pixmap(36, 36));
    }
    m_logoPreview->setProperty("showsLogo", image.has_value());
    m_uploadLogo->setText(hasLogo ? QStringLiteral("Replace Logo") : QStringLiteral("Upload Logo"));
    m_removeLogo->setVisible(hasLogo);
}

void StoreSettingsScreen::showPrefs()
{
    m_prefsCard->setVisible(!m_prefsLoading && m_prefs.has_value());
    if (!m_prefs)
        return;
    for (std::size_t i = 0; i < m_switches.size(); ++i)
        m_switches[i]->setChecked((*m_prefs).*(prefSwitches[i].field));
}

void StoreSettingsScreen::showSaving()
{
    // Nothing typed or switched while a save runs could be kept: the reply refills the form.
    m_save->setBusy(m_saving);
    for (const TextField& field : m_fields) {
        if (field.line)
            field.line->setEnabled(!m_saving);
        else
            field.block->setEnabled(!m_saving);
    }
    m_uploadLogo->setEnabled(!m_saving);
    m_removeLogo->setEnabled(!m_saving);
    m_savePrefs->setBusy(m_prefsSaving);
    for (SwitchButton* toggle : m_switches)
        toggle->setEnabled(!m_prefsSaving);
}

void StoreSettingsScreen::applyState()
{
    // A failed load replaces the whole form, the notification card with it.
    showLoadPage(m_pages, {settingsLoading, settingsFailed, -1, settingsForm}, m_error, m_load, true);
}

}  // namespace trovel

/*
 * Builds the store profile form, fills it from a stored profile and saves what was typed. The text
 * fields sit in one vector indexed by ProfileField, which the constructor, fill and drafted all
 * rely on. The logo is kept apart as a stored value, a picked value and a choice between them, so
 * picking or removing one changes nothing on the server before a save. Saving validates, sends the
 * drafted profile and then refills the form from the reply or through the reload callback, which
 * also settles the logo choice.
 */
#include "features/settings/store_profile_form.h"

#include "core/async/detach.h"
#include "core/errors/error_hooks.h"
#include "core/format/trimmed_text.h"
#include "core/images/logo_data_uri.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/write_step.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/section_card.h"
#include "core/widgets/styled_label.h"
#include "features/settings/logo_choice.h"
#include "shared/store/store_settings_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace trovel {

namespace {

// The text fields in the order of the profile.
enum ProfileField {
    // Each value is the index of its field in m_fields, so the addField calls in the constructor
    // must run in exactly this order. A field added in one place only shifts those after it, and
    // fill and drafted would then put values under the wrong names.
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
    // Not a field: standing last, it equals the number of fields before it, 15.
    profileFieldCount
};

constexpr int logoPreviewSize = 84;

}  // namespace

// A field has either a one-line edit or a block edit, never both; addField sets one, and a null
// line means the block is in use.
QString StoreProfileForm::TextField::text() const
{
    return line ? line->text() : block->toPlainText();
}

void StoreProfileForm::TextField::setText(const QString& text) const
{
    if (line)
        line->setText(text);
    else
        block->setPlainText(text);
}

// The cards are created from top to bottom, and the order of the addField calls also fixes the
// field indexes. The fields start out empty; fill brings the stored profile later.
StoreProfileForm::StoreProfileForm(AppServices& services, Reload reload, QWidget* parent)
    : QWidget(parent), m_services(services), m_reload(std::move(reload))
{
    // With room for all fields up front, push_back does not move the vector, so references
    // returned by addField stay valid while the form is built.
    m_fields.reserve(profileFieldCount);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildLogoCard());

    auto* identity = new SectionCard(QStringLiteral("badge"), QStringLiteral("Shop Identity & Tax"),
                                     QStringLiteral("Legal names and statutory registration licenses"), this,
                                     AppColors::secondary);
    addField(identity, QStringLiteral("Legal Name"), QStringLiteral("business"), QStringLiteral("store_settings_legal_name"), true);
    addField(identity, QStringLiteral("Trade Name"), QStringLiteral("storefront"), QStringLiteral("store_settings_trade_name"), false);
    addField(identity, QStringLiteral("GSTIN"), QStringLiteral("receipt_long"), QStringLiteral("store_settings_gstin"), false);
    addField(identity, QStringLiteral("FSSAI License No."), QStringLiteral("verified"), QStringLiteral("store_settings_fssai"), false);
    column->addWidget(identity);

    auto* contact = new SectionCard(QStringLiteral("contact_phone"), QStringLiteral("Contact Information"),
                                    QStringLiteral("Store phone and customer care communications"), this,
                                    AppColors::success);
    // Input method hints steer on-screen keyboards only. They reject nothing typed on a real
    // keyboard, and validate does not check the format either.
    addField(contact, QStringLiteral("Phone"), QStringLiteral("phone"), QStringLiteral("store_settings_phone"), false)
        .line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    addField(contact, QStringLiteral("Email"), QStringLiteral("email"), QStringLiteral("store_settings_email"), false)
        .line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(contact);

    auto* location = new SectionCard(QStringLiteral("location_on"), QStringLiteral("Store Location & Address"),
                                     QStringLiteral("Physical outlet address printed on tax invoices"), this,
                                     AppColors::error);
    addField(location, QStringLiteral("Address Line 1"), QStringLiteral("home"), QStringLiteral("store_settings_address_line1"), true);
    addField(location, QStringLiteral("Address Line 2"), QStringLiteral("home_work"), QStringLiteral("store_settings_address_line2"), false);
    addField(location, QStringLiteral("City"), QStringLiteral("location_city"), QStringLiteral("store_settings_city"), true);
    addField(location, QStringLiteral("District"), QStringLiteral("map"), QStringLiteral("store_settings_district"), false);
    addField(location, QStringLiteral("State Code"), QStringLiteral("flag"), QStringLiteral("store_settings_state_code"), true);
    addField(location, QStringLiteral("Postal Code"), QStringLiteral("markunread_mailbox"), QStringLiteral("store_settings_postal_code"), false)
        .line->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(location);

    auto* billing = new SectionCard(QStringLiteral("receipt"), QStringLiteral("Billing & Invoice Prefix"),
                                    QStringLiteral("Sequential invoice numbering prefix"), this, AppColors::pending);
    addField(billing, QStringLiteral("Invoice Prefix"), QStringLiteral("tag"), QStringLiteral("store_settings_invoice_prefix"), true);
    column->addWidget(billing);

    auto* receipt = new SectionCard(QStringLiteral("print"), QStringLiteral("Receipt Header & Footer"),
                                    QStringLiteral("Custom greetings and terms printed on physical slips"), this,
                                    AppColors::gradientBlue);
    addField(receipt, QStringLiteral("Receipt Header"), {}, QStringLiteral("store_settings_receipt_header"), false, true);
    addField(receipt, QStringLiteral("Receipt Footer"), {}, QStringLiteral("store_settings_receipt_footer"), false, true);
    column->addWidget(receipt);

    // Comes after buildLogoCard because it writes to the preview and both buttons; the upload
    // button gets its first text here.
    showLogo();
}

// Adds the input and a hidden message label to the card, and records both in m_fields. The
// returned reference lets the caller adjust the new input. The key names the input, and the key
// with "_message" names its label, as in "store_settings_city_message".
StoreProfileForm::TextField& StoreProfileForm::addField(SectionCard* card, const QString& label, const QString& icon,
                                                        const QString& key, bool required, bool twoLines)
{
    TextField field;
    field.label = label;
    field.required = required;
    // The asterisk goes only into the visible title. The field keeps the plain label, so the
    // message reads "City is required" and not "City * is required".
    const QString shown = required ? label + QStringLiteral(" *") : label;
    if (twoLines) {
        auto* title = new QLabel(shown, card);
        AppTheme::setKind(title, Kind::fieldLabel);
        field.block = new QPlainTextEdit(card);
        field.block->setObjectName(key);
        field.block->setAccessibleName(label);
        // Without this, Tab would type a tab character into the block and keyboard users could not
        // move on to the next field.
        field.block->setTabChangesFocus(true);
        // Two text lines plus 18 pixels for the surroundings: with a line spacing of 16 the box is
        // 50 pixels high. Longer text scrolls.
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
    // Copying the struct is cheap and harmless to the widgets: it holds plain pointers, while the
    // card owns the widgets as their parent.
    m_fields.push_back(field);
    return m_fields.back();
}

SectionCard* StoreProfileForm::buildLogoCard()
{
    auto* card = new SectionCard(QStringLiteral("image"), QStringLiteral("Store Logo"),
                                 QStringLiteral("Printed on the invoice PDF and shown in the app header"), this);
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
    // Removing only records the choice; the stored logo stays in m_storedLogo until a save
    // succeeds and fill replaces it.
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

// Runs one save from validation to the refilled form. When a save is not taken or fails, the typed
// text and the logo choice stay as they are, so the user can correct them and try again.
QCoro::Task<> StoreProfileForm::saveProfile()
{
    // The running save is checked first, so a second call returns without touching the field
    // messages.
    if (m_saving || !validate())
        co_return;
    // The form can close during the request, so this pointer is checked after the wait before any
    // member is used.
    QPointer<StoreProfileForm> self(this);
    // Held until the stored profile is back in the fields, from the reply or read again.
    const BusyFlagScope saving(this, m_saving, [this] { showSaving(); });
    try {
        QCoro::Task<StoreProfile> write = StoreSettingsApi(m_services.apiClient()).updateStoreProfile(drafted());
        const SentWrite<StoreProfile> sent =
            co_await runWrite(this, std::move(write), {.done = QStringLiteral("Store settings saved")});
        if (!sent.taken() || !Navigator::stillOpen(self))
            co_return;
        // The reply, not the typed text, refills the form, so values the server has altered become
        // visible. Without a readable reply the profile has to be fetched again.
        if (sent.reply)
            fill(*sent.reply);
        else
            co_await m_reload();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        printFailure(QStringLiteral("Saving the store profile failed: "), failure);
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Save failed: ") + errorText(failure));
    }
}

// Lets the user choose a file and turns it into a pending logo. It sends nothing: the result waits
// in m_pickedLogo for the next save.
QCoro::Task<> StoreProfileForm::pickLogo()
{
    QPointer<StoreProfileForm> self(this);
    std::optional<PickedFile> file;
    try {
        file = co_await ImagePicker::current().pickImage(this);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        printFailure(QStringLiteral("Opening the file picker failed: "), failure);
        if (Navigator::stillOpen(self))
            showMessageBar(QStringLiteral("Could not open the file picker: ") + errorText(failure));
        // Ends here because there is no file to go on with; the present logo choice is kept.
        co_return;
    }
    // An empty result means no file was chosen, which is no error and gets no message.
    if (!file || !Navigator::stillOpen(self))
        co_return;
    const LogoPick pick = logoDataUriFor(*file);
    // A refused file returns before the assignments below, so an earlier pick or removal still
    // stands.
    if (const auto* refusal = std::get_if<LogoRefusal>(&pick)) {
        showMessageBar(refusal->message);
        co_return;
    }
    m_pickedLogo = std::get<QString>(pick);
    m_logoChoice = LogoChoice::picked;
    showLogo();
}

// Puts a stored profile into the form and discards whatever was there: typed text, messages and a
// pending logo choice. An absent optional value shows as an empty box.
void StoreProfileForm::fill(const StoreProfile& profile)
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
    // Messages from an earlier validation described the old text and would be wrong beside the new
    // values.
    for (const TextField& field : m_fields)
        field.message->hide();
    m_storedLogo = profile.logoDataUri;
    // The choice goes back to keep together with the new stored logo. Were it left at picked, the
    // next save would send m_pickedLogo, which is cleared here.
    m_logoChoice = LogoChoice::keep;
    m_pickedLogo.clear();
    showLogo();
}

// Checks only that required fields hold something besides white space: "  " fails, " A " passes.
// The loop does not stop at the first gap, so all missing fields are marked at once, and messages
// of fields since filled disappear.
bool StoreProfileForm::validate()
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

// Gathers the form into a full profile without changing the form. The required fields are trimmed
// but not checked here, so validate has to come first, as it does in saveProfile.
StoreProfile StoreProfileForm::drafted() const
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

// Gives the logo as a save would send it now; showLogo uses the same answer, so the preview
// matches what will be stored. No value stands for no logo, whether it was removed or never there.
std::optional<QString> StoreProfileForm::logoToSave() const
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

// Redraws the preview and buttons from the current choice, so it must be called after each change
// to m_logoChoice or to the logo values.
void StoreProfileForm::showLogo()
{
    // Bytes that decode count as a logo, even when they are no picture: the preview then keeps
    // the placeholder.
    const std::optional<QString> logo = logoToSave();
    const bool hasLogo = logoBytes(logo).has_value();
    const std::optional<QImage> image = hasLogo ? logoImage(logo) : std::nullopt;
    if (image) {
        // Scaled to fit a 76 by 76 square, 8 pixels less than the label, with proportions kept: a
        // 200 by 100 picture becomes 76 by 38.
        m_logoPreview->setPixmap(QPixmap::fromImage(image->scaled(logoPreviewSize - 8, logoPreviewSize - 8,
                                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else {
        m_logoPreview->setPixmap(IconFont::icon(QStringLiteral("storefront"), AppColors::secondaryText, 36).pixmap(36, 36));
    }
    // Tells from outside whether a real picture or the placeholder is on view, which the pixmap
    // alone does not reveal.
    m_logoPreview->setProperty("showsLogo", image.has_value());
    // These follow hasLogo and not image, so a logo that cannot be drawn can still be replaced or
    // removed.
    m_uploadLogo->setText(hasLogo ? QStringLiteral("Replace Logo") : QStringLiteral("Upload Logo"));
    m_removeLogo->setVisible(hasLogo);
}

void StoreProfileForm::showSaving()
{
    // Nothing typed while a save runs could be kept: the reply refills the form.
    for (const TextField& field : m_fields) {
        if (field.line)
            field.line->setEnabled(!m_saving);
        else
            field.block->setEnabled(!m_saving);
    }
    m_uploadLogo->setEnabled(!m_saving);
    m_removeLogo->setEnabled(!m_saving);
    // Sent after the inputs have been switched, with the new state, so that a listener can follow
    // both the start and the end of a save.
    Q_EMIT savingChanged(m_saving);
}

}  // namespace trovel

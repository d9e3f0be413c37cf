/*
 * Builds the tax profile dialog, checks its fields and sends what they hold as a create or an
 * update. The constructor lays out the fields first and fills them last, from a kept draft, the
 * given profile or defaults. On submit, check() puts messages under the fields that fail, and
 * accept() starts save(), which takes a snapshot through drafted() and hands it to sendDraft()
 * with a function that performs the write. Whether m_profile is set decides between create and
 * update throughout. The two free functions at the end find the pending update of a profile and
 * run the dialog.
 */
#include "features/products/tax_profile_form.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_row.h"
#include "features/products/supply_types.h"
#include "shared/catalogue/product_admin_api.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace trovel {

namespace {

const QString invalidRate = QStringLiteral("Enter a valid rate");

// Setting the buddy ties the label to its field, so that assistive tools can name the field by it.
QLabel* caption(const QString& text, QWidget* field, QWidget* parent)
{
    QLabel* label = styledLabel(text, 13, QFont::Normal, AppColors::secondaryText, parent);
    AppTheme::setKind(label, Kind::fieldLabel);
    label->setBuddy(field);
    return label;
}

// Empty (or blank) reads as 0; other text must follow the decimal grammar.
std::optional<Decimal> rateOf(const QLineEdit* field)
{
    const QString text = field->text().trimmed();
    // The result is empty only when there is text and it does not parse, which is how check()
    // tells a mistyped rate from a blank one.
    return text.isEmpty() ? std::optional(Decimal()) : Decimal::parse(text);
}

// Creates the profile, or updates the one of id. The create's reply is not used: the list reads
// the stored profile again.
QCoro::Task<> storeTaxProfile(ProductAdminApi api, std::optional<QString> id, TaxProfileDetail profile, QString key)
{
    // Only the create passes the key; an update is addressed by the profile's id.
    if (id)
        co_await api.updateTaxProfile(*id, profile);
    else
        co_await api.createTaxProfile(profile, key);
}

}  // namespace

// The base class is initialised before the members, so the title and the button text can still
// test profile before the last initialiser moves it into m_profile.
TaxProfileForm::TaxProfileForm(ApiClient& api, std::optional<TaxProfileDetail> profile,
                               PendingWrite<TaxProfileDetail> write, QWidget* parent)
    : DraftDialog(parent, profile ? QStringLiteral("Edit Tax Profile") : QStringLiteral("Add Tax Profile"),
                  profile ? QStringLiteral("Save Changes") : QStringLiteral("Create Tax Profile"), std::move(write)),
      m_api(api),
      m_profile(std::move(profile))
{
    setObjectName(QStringLiteral("tax_profile_form"));
    setMinimumWidth(480);
    submitButton()->setObjectName(QStringLiteral("tax_profile_save_button"));
    QVBoxLayout* fields = content();

    // The key becomes the object name, by which the widget can be found from outside the form.
    const auto field = [this](const QString& key) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(key);
        return edit;
    };
    m_code = field(QStringLiteral("tax_profile_code_field"));
    // An existing profile keeps its code: the field shows it but takes no input, and drafted()
    // reads the same text back.
    m_code->setEnabled(!isEdit());
    m_codeMessage = addFieldMessage(QStringLiteral("tax_profile_code_message"));
    fields->addWidget(caption(QStringLiteral("Code (e.g. GST18-INCL)"), m_code, this));
    fields->addWidget(m_code);
    fields->addWidget(m_codeMessage);

    m_description = field(QStringLiteral("tax_profile_description_field"));
    m_descriptionMessage = addFieldMessage(QStringLiteral("tax_profile_description_message"));
    fields->addWidget(caption(QStringLiteral("Description"), m_description, this));
    fields->addWidget(m_description);
    fields->addWidget(m_descriptionMessage);

    m_supplyType = new DropDown(this);
    m_supplyType->setObjectName(QStringLiteral("tax_profile_supply_type_field"));
    for (const SupplyType& type : supplyTypes())
        m_supplyType->addItem(type.label, type.code);
    // The signal activated comes from a choice by the user, not from setCurrentIndex(), so the
    // starting code has to be stored separately when the form is filled.
    connect(m_supplyType, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_supplyTypeCode = m_supplyType->itemData(index).toString();
    });
    fields->addWidget(caption(QStringLiteral("Supply Type"), m_supplyType, this));
    fields->addWidget(m_supplyType);

    // Lays two rate fields side by side and writes the new edits into the members passed by
    // reference. Each rate is also entered in m_rateMessages with its message label, which is the
    // list check() goes through; a rate field made without this helper would not be checked.
    const auto ratePair = [&](const QString& leftLabel, const QString& leftKey, QLineEdit*& left,
                              const QString& rightLabel, const QString& rightKey, QLineEdit*& right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        // The tuples carry the addresses of the member pointers, because the loop works on copies
        // and must still set the members themselves.
        for (auto [label, key, edit] : {std::tuple{leftLabel, leftKey, &left}, std::tuple{rightLabel, rightKey, &right}}) {
            *edit = field(key);
            (*edit)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            // The message's name comes from the field's: tax_profile_cgst_field gets
            // tax_profile_cgst_field_message.
            QLabel* message = addFieldMessage(key + QStringLiteral("_message"));
            m_rateMessages.emplace_back(*edit, message);
            auto* column = new QVBoxLayout;
            column->setSpacing(4);
            column->addWidget(caption(label, *edit, this));
            column->addWidget(*edit);
            column->addWidget(message);
            row->addLayout(column, 1);
        }
        fields->addLayout(row);
    };
    ratePair(QStringLiteral("CGST %"), QStringLiteral("tax_profile_cgst_field"), m_cgst, QStringLiteral("SGST %"),
             QStringLiteral("tax_profile_sgst_field"), m_sgst);
    ratePair(QStringLiteral("IGST %"), QStringLiteral("tax_profile_igst_field"), m_igst, QStringLiteral("CESS %"),
             QStringLiteral("tax_profile_cess_field"), m_cess);

    auto* priceInclusive = new SwitchRow(QStringLiteral("Price Includes GST"),
                                         QStringLiteral("tax_profile_price_inclusive_switch"), false, this);
    m_priceInclusive = priceInclusive->toggle();
    m_inclusiveLine = styledLabel(QString(), 12, QFont::Normal, AppColors::secondaryText, this);
    m_inclusiveLine->setObjectName(QStringLiteral("tax_profile_price_inclusive_line"));
    // Shared by the switch's signal and the first fill below, so the sentence and the switch
    // cannot disagree.
    const auto explain = [this](bool inclusive) {
        m_inclusiveLine->setText(
            inclusive ? QStringLiteral("Selling price already has GST baked in — tax is backed out of it, never added on top.")
                      : QStringLiteral("Selling price is before GST — tax is added on top at billing (default)."));
    };
    connect(m_priceInclusive, &SwitchButton::toggled, this, explain);
    fields->addWidget(priceInclusive);
    fields->addWidget(m_inclusiveLine);

    m_saveError = styledLabel(QString(), 13, QFont::Normal, AppColors::error, this);
    m_saveError->setObjectName(QStringLiteral("tax_profile_save_error"));
    m_saveError->hide();
    fields->addWidget(m_saveError);

    // Start: a failed save's draft, the profile's values, or an empty code and description with
    // 0 % rates.
    const std::optional<TaxProfileDetail> start = refill() ? refill() : m_profile;
    m_code->setText(start ? start->code : QString());
    m_description->setText(start ? start->description : QString());
    // Plain decimal text is what rateOf() has to read back on save, so an untouched rate goes out
    // as it came in.
    m_cgst->setText(start ? start->cgstRate.toPlainString() : QStringLiteral("0"));
    m_sgst->setText(start ? start->sgstRate.toPlainString() : QStringLiteral("0"));
    m_igst->setText(start ? start->igstRate.toPlainString() : QStringLiteral("0"));
    m_cess->setText(start ? start->cessRate.toPlainString() : QStringLiteral("0"));
    // The code is kept beside the drop-down's index. If a stored code is not in the list,
    // findData() gives -1 and nothing is selected, yet m_supplyTypeCode still holds the code and a
    // save sends it unchanged unless the user picks another.
    m_supplyTypeCode = start ? start->supplyType : QStringLiteral("INTRA_STATE");
    m_supplyType->setCurrentIndex(m_supplyType->findData(m_supplyTypeCode));
    m_priceInclusive->setChecked(start && start->priceInclusive);
    // Called directly because toggled reports changes only: for a new profile the switch stays
    // off, and the line would otherwise remain empty.
    explain(m_priceInclusive->isChecked());
}

// Tests the fields one after another without returning early, so that one attempt shows the
// messages for all that fail. The returned text is empty in each case; problems are reported
// through the field messages alone.
QString TaxProfileForm::check()
{
    if (m_code->text().trimmed().isEmpty())
        setFieldMessage(m_codeMessage, QStringLiteral("Code is required"));
    if (m_description->text().trimmed().isEmpty())
        setFieldMessage(m_descriptionMessage, QStringLiteral("Description is required"));
    // A mistyped rate must not be stored as 0 %: the server prices every sale with it.
    for (const auto& [field, message] : m_rateMessages) {
        if (!rateOf(field))
            setFieldMessage(message, invalidRate);
    }
    return QString();
}

// Has to follow a successful check(): a rate that does not parse would silently become 0 here. The
// id and the active flag have no field in the form, so an edit carries them over from m_profile,
// while a new profile gets an empty id and starts active.
TaxProfileDetail TaxProfileForm::drafted() const
{
    TaxProfileDetail profile;
    profile.id = m_profile ? m_profile->id : QString();
    profile.code = m_code->text().trimmed();
    profile.description = m_description->text().trimmed();
    profile.supplyType = m_supplyTypeCode;
    profile.cgstRate = rateOf(m_cgst).value_or(Decimal());
    profile.sgstRate = rateOf(m_sgst).value_or(Decimal());
    profile.igstRate = rateOf(m_igst).value_or(Decimal());
    profile.cessRate = rateOf(m_cess).value_or(Decimal());
    profile.priceInclusive = m_priceInclusive->isChecked();
    profile.active = m_profile ? m_profile->active : true;
    return profile;
}

void TaxProfileForm::accept()
{
    // A second submit during a running save is ignored, so it starts no second write. The save is
    // detached because this override returns nothing that could be awaited.
    if (!isSending())
        detach(save());
}

QCoro::Task<> TaxProfileForm::save()
{
    // Taken once before anything is awaited, so the draft and the data sent are the same even if a
    // field changes during the save.
    const TaxProfileDetail profile = drafted();
    const std::optional<QString> id = m_profile ? std::optional(m_profile->id) : std::nullopt;
    // The function holds its own copies, and storeTaxProfile() takes its arguments by value, so
    // the running write does not read the form's fields. The key is supplied by the caller when
    // the write starts.
    const auto post = [api = ProductAdminApi(m_api), id, profile](QString key) {
        return storeTaxProfile(api, id, profile, std::move(key));
    };
    co_await sendDraft(profile, post, m_saveError);
}

void TaxProfileForm::showSending(bool sending)
{
    // The base class goes first, so the button text set afterwards is the one that stays. With
    // sending false, the text returns to the one the constructor chose.
    DraftDialog::showSending(sending);
    submitButton()->setText(sending ? QStringLiteral("Saving…")
                                    : isEdit() ? QStringLiteral("Save Changes") : QStringLiteral("Create Tax Profile"));
}

PendingWrite<TaxProfileDetail> pendingTaxProfileUpdate(PendingWrites& writes, const QString& profileId)
{
    // The profile's id is part of the entry, so a draft left from one profile does not turn up in
    // the form of another.
    return writes.entry<TaxProfileDetail>(QStringLiteral("tax profile update"), profileId);
}

QCoro::Task<bool> askTaxProfile(ApiClient& api, std::optional<TaxProfileDetail> profile,
                                PendingWrite<TaxProfileDetail> write, QWidget* parent)
{
    // A cancelled dialog gives false, as does one closed after a failed save.
    co_return co_await showDialog(new TaxProfileForm(api, std::move(profile), std::move(write), parent)) ==
              QDialog::Accepted;
}

}  // namespace trovel

/*
 * Shows the add or edit form for a customer and turns its fields into a CustomerFormResult. An
 * existing customer switches it to edit mode, which shows the fixed code and leaves out the credit
 * limit; m_creditLimit then stays null, and check() and answer() go by that pointer. The
 * constructor merges the stored record with a kept draft before it creates any field, so the
 * fields are filled from one source. askCustomerForm() is the way in for a screen that awaits the
 * result.
 */
#include "features/customers/customer_form_dialog.h"

#include "core/format/trimmed_text.h"
#include "core/theme/app_colors.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace trovel {

namespace {

struct CustomerType {
    const char* code;
    const char* label;
};

// The code is what gets stored in the result and the label is what the user sees. The order here
// is the order of the drop-down.
constexpr std::array<CustomerType, 4> kCustomerTypes{{{"FARMER", "Farmer"},
                                                      {"WHOLESALE_DEALER", "Wholesale Dealer"},
                                                      {"AAVIN_SUBCONTRACTOR", "AAVIN Subcontractor"},
                                                      {"OTHER", "Other"}}};

}  // namespace

// The values are matched to CustomerFields by position, so their order here must follow that
// struct. The credit limit is not among them, so an edit sent through fields() carries none.
CustomerFields CustomerFormResult::fields() const
{
    return {name, localName, phone, email, gstin, customerType};
}

// The base class is built before m_existing, so the title and button texts can still test existing
// ahead of its move. kept is moved into the base, which is why the body reads the draft back
// through refill().
CustomerFormDialog::CustomerFormDialog(QWidget* parent, std::optional<CustomerDetail> existing,
                                       std::optional<CustomerFormResult> kept)
    : DraftDialog(parent, existing ? QStringLiteral("Edit Customer") : QStringLiteral("Add Customer"),
                  existing ? QStringLiteral("Save") : QStringLiteral("Add"), std::move(kept)),
      m_existing(std::move(existing))
{
    setObjectName(QStringLiteral("customer_form_dialog"));
    setMinimumWidth(460);
    submitButton()->setObjectName(QStringLiteral("customer_form_submit"));
    // A kept draft stands in for what is stored: an edit the server refused opens as it was typed.
    const std::optional<CustomerFormResult>& draft = refill();
    // A new customer starts from an empty record, so both modes can fill their fields from shown.
    CustomerDetail shown = m_existing ? *m_existing : CustomerDetail{};
    if (draft) {
        // Optional fields are copied even when the draft has none, so a phone number the user
        // cleared stays cleared instead of coming back from the stored record.
        shown.name = draft->name;
        shown.localName = draft->localName;
        shown.phone = draft->phone;
        shown.email = draft->email;
        shown.gstin = draft->gstin;
        shown.customerType = draft->customerType;
    }

    if (isEdit()) {
        setTitleIcon(QStringLiteral("edit"), AppColors::secondary);
    } else {
        setTitleIcon(QStringLiteral("person_add"), AppColors::primary);
        content()->addWidget(styledLabel(QStringLiteral("Customer code is generated automatically"), 13,
                                         QFont::Normal, AppColors::secondaryText, this));
    }
    if (isEdit()) {
        // The pointer is local because answer() never reads the code back.
        QLineEdit* code = addField(QStringLiteral("Customer Code (immutable)"), QStringLiteral("badge"),
                                   QStringLiteral("customer_code_field_readonly"), shown.customerCode);
        code->setEnabled(false);
    }
    m_name = addField(QStringLiteral("Full Name *"), QStringLiteral("person"), QStringLiteral("customer_name_field"),
                      shown.name);
    m_nameMessage = addFieldMessage(QStringLiteral("customer_name_message"));
    content()->addWidget(m_nameMessage);
    m_localName = addField(QStringLiteral("Local Name (Tamil, optional)"), QStringLiteral("translate"),
                           QStringLiteral("customer_local_name_field"), shown.localName.value_or(QString()));
    m_phone = addField(QStringLiteral("Phone Number"), QStringLiteral("phone"), QStringLiteral("customer_phone_field"),
                       shown.phone.value_or(QString()));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = addField(QStringLiteral("Email Address"), QStringLiteral("email"), QStringLiteral("customer_email_field"),
                       shown.email.value_or(QString()));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_gstin = addField(QStringLiteral("GSTIN (optional)"), QStringLiteral("receipt_long"),
                       QStringLiteral("customer_gstin_field"), shown.gstin.value_or(QString()));

    content()->addWidget(styledLabel(QStringLiteral("Customer Classification"), 13, QFont::DemiBold,
                                     AppColors::mainText, this));
    m_type = new DropDown(this);
    m_type->setObjectName(QStringLiteral("customer_type_field"));
    m_type->setAccessibleName(QStringLiteral("Customer Classification"));
    for (const CustomerType& type : kCustomerTypes)
        m_type->addItem(QString::fromLatin1(type.label), QString::fromLatin1(type.code));
    // Only a fresh add defaults to FARMER; an edit or a refilled add keeps the type it came with.
    const QString storedType = isEdit() || draft ? shown.customerType : QStringLiteral("FARMER");
    // The search is by code, not label. An unknown code gives -1, is appended after the four known
    // entries as index 4 and gets selected, with the raw code as its label too.
    int selected = m_type->findData(storedType);
    if (selected < 0) {
        m_type->addItem(storedType, storedType);
        selected = m_type->count() - 1;
    }
    m_type->setCurrentIndex(selected);
    content()->addWidget(m_type);

    // Created in add mode only. The two pointers are set together, so a non-null m_creditLimit
    // means its message label exists as well.
    if (!isEdit()) {
        m_creditLimit = addField(QStringLiteral("Initial Credit Limit (₹)"), QStringLiteral("currency_rupee"),
                                 QStringLiteral("customer_credit_limit_field"),
                                 draft && draft->creditLimit ? draft->creditLimit->toPlainString() : QString());
        m_creditLimit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_creditLimitMessage = addFieldMessage(QStringLiteral("customer_credit_limit_message"));
        content()->addWidget(m_creditLimitMessage);
    }
    m_name->setFocus();
}

// Builds a labelled field, appends it to the content and hands back its inner line edit. Fields
// appear in the order of the calls, and key becomes the object name.
QLineEdit* CustomerFormDialog::addField(const QString& label, const QString& icon, const QString& key,
                                        const QString& value)
{
    auto* field = new LabelledField(label, icon, this);
    QLineEdit* edit = field->edit();
    edit->setObjectName(key);
    edit->setAccessibleName(label);
    edit->setText(value);
    content()->addWidget(field);
    return edit;
}

// Problems are written at the field they concern, so both can show at once, and the returned text
// is empty in every case. A blank credit limit passes, since it means that none was given.
QString CustomerFormDialog::check()
{
    if (m_name->text().trimmed().isEmpty())
        setFieldMessage(m_nameMessage, QStringLiteral("Required"));
    if (m_creditLimit) {
        const QString limit = m_creditLimit->text().trimmed();
        if (!limit.isEmpty() && !Decimal::parse(limit))
            setFieldMessage(m_creditLimitMessage, QStringLiteral("Invalid amount"));
    }
    return {};
}

// Trims again by the same rules as check(), so a name of spaces counts as empty in both. The type
// is read from the item's data, which yields the code and not the label shown.
CustomerFormDialog::Result CustomerFormDialog::answer() const
{
    CustomerFormResult result;
    result.name = m_name->text().trimmed();
    result.localName = trimmedOrNone(m_localName->text());
    result.phone = trimmedOrNone(m_phone->text());
    result.email = trimmedOrNone(m_email->text());
    result.gstin = trimmedOrNone(m_gstin->text());
    result.customerType = m_type->currentData().toString();
    if (m_creditLimit) {
        // A blank limit leaves creditLimit as none, which differs from a typed 0.
        if (const std::optional<QString> limit = trimmedOrNone(m_creditLimit->text()))
            result.creditLimit = Decimal::parse(*limit);
    }
    return result;
}

// The arguments are taken by value, so they live in the coroutine's own frame and don't depend on
// the caller's variables.
QCoro::Task<std::optional<CustomerFormResult>> askCustomerForm(QWidget* parent, std::optional<CustomerDetail> existing,
                                                               std::optional<CustomerFormResult> kept)
{
    co_return co_await askForm(new CustomerFormDialog(parent, std::move(existing), std::move(kept)));
}

}  // namespace trovel

/*
 * Builds the supplier form, checks what was typed and turns it into a SupplierFormResult. The
 * constructor fills the fields in two passes, first from the existing supplier and then from a
 * kept draft, so the draft wins. check() puts messages under failing fields, and answer() reads
 * the same widgets afresh; both go through parsePaymentTerms, so they agree on what counts as
 * valid terms. askSupplierForm is the way in for screens, which await the result.
 */
#include "features/supplier/supplier_form_dialog.h"

#include "core/format/trimmed_text.h"
#include "core/theme/app_colors.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace trovel {

// kept is moved into the base class here, so the body must read the draft through refill() and not
// through the parameter. existing is only read during construction; of it, m_isEdit alone is
// stored.
SupplierFormDialog::SupplierFormDialog(QWidget* parent, const std::optional<SupplierDetail>& existing,
                                       std::optional<SupplierFormResult> kept)
    : DraftDialog(parent, existing ? QStringLiteral("Edit Supplier") : QStringLiteral("Add Supplier"),
                  existing ? QStringLiteral("Save") : QStringLiteral("Add"), std::move(kept)),
      m_isEdit(existing.has_value())
{
    setObjectName(QStringLiteral("supplier_form_dialog"));
    setMinimumWidth(460);
    submitButton()->setObjectName(QStringLiteral("supplier_form_submit"));

    if (existing) {
        QLineEdit* code = addField(QStringLiteral("Supplier Code (cannot be changed)"), QStringLiteral("label"),
                                   QStringLiteral("supplier_code_field_readonly"), existing->supplierCode);
        // The pointer to this field is local, so answer() has no access to the code and cannot
        // send it back.
        code->setEnabled(false);
    } else {
        content()->addWidget(styledLabel(QStringLiteral("Supplier code is generated automatically"), 13,
                                         QFont::Normal, AppColors::secondaryText, this));
    }
    m_name = addField(QStringLiteral("Legal Name"), QStringLiteral("business"), QStringLiteral("supplier_name_field"),
                      existing ? existing->name : QString());
    m_nameMessage = addFieldMessage(QStringLiteral("supplier_name_message"));
    content()->addWidget(m_nameMessage);
    // Takes a pointer to member so that one helper serves the four optional texts. A new supplier
    // and a missing value both give an empty field.
    const auto optional = [&existing](std::optional<QString> SupplierDetail::*field) {
        return existing ? ((*existing).*field).value_or(QString()) : QString();
    };
    m_tradeName = addField(QStringLiteral("Trade Name (optional)"), QStringLiteral("store"),
                           QStringLiteral("supplier_trade_name_field"), optional(&SupplierDetail::tradeName));
    m_gstin = addField(QStringLiteral("GSTIN (optional)"), QStringLiteral("receipt"),
                       QStringLiteral("supplier_gstin_field"), optional(&SupplierDetail::gstin));
    m_phone = addField(QStringLiteral("Phone (optional)"), QStringLiteral("phone"), QStringLiteral("supplier_phone_field"),
                       optional(&SupplierDetail::phone));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = addField(QStringLiteral("Email (optional)"), QStringLiteral("email"), QStringLiteral("supplier_email_field"),
                       optional(&SupplierDetail::email));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_paymentTerms = addField(QStringLiteral("Payment Terms (days)"), QStringLiteral("schedule"),
                              QStringLiteral("supplier_payment_terms_field"),
                              existing ? QString::number(existing->paymentTermsDays) : QStringLiteral("0"));
    // The hint only guides on-screen keyboards. Letters can still be typed or pasted, so the text
    // has to be parsed in check() as well.
    m_paymentTerms->setInputMethodHints(Qt::ImhDigitsOnly);
    m_termsMessage = addFieldMessage(QStringLiteral("supplier_payment_terms_message"));
    content()->addWidget(m_termsMessage);
    // This must follow the filling from existing. Each field is overwritten even where the draft
    // has none: a phone number cleared in the draft stays cleared instead of coming back from the
    // stored supplier.
    if (const std::optional<SupplierFormResult>& draft = refill()) {
        m_name->setText(draft->name);
        m_tradeName->setText(draft->tradeName.value_or(QString()));
        m_gstin->setText(draft->gstin.value_or(QString()));
        m_phone->setText(draft->phone.value_or(QString()));
        m_email->setText(draft->email.value_or(QString()));
        m_paymentTerms->setText(QString::number(draft->paymentTermsDays));
    }
    m_name->setFocus();
}

// Returns the inner line edit, since the callers read and write only that; the LabelledField
// around it is a child of the dialog. Fields are appended to content(), so the order of the calls
// is the order on screen.
QLineEdit* SupplierFormDialog::addField(const QString& label, const QString& icon, const QString& key,
                                        const QString& text)
{
    auto* field = new LabelledField(label, icon, this);
    field->edit()->setObjectName(key);
    field->edit()->setText(text);
    content()->addWidget(field);
    return field->edit();
}

std::optional<int> SupplierFormDialog::parsePaymentTerms(const QString& text)
{
    // The pattern is needed beside toInt, which by itself would take a sign. " 30 " is trimmed and
    // gives 30, "-5", "+5" and an empty text fail the pattern, and "9999999999" passes it but
    // overflows int, so fits is false and the result is none.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    bool fits = false;
    const int days = trimmed.toInt(&fits);
    return fits ? std::optional<int>(days) : std::nullopt;
}

// Both fields are tested without an early return, so a blank name and bad terms are reported
// together. The returned text stays empty: the failures are told under the fields.
QString SupplierFormDialog::check()
{
    if (m_name->text().trimmed().isEmpty())
        setFieldMessage(m_nameMessage, QStringLiteral("Required"));
    if (!parsePaymentTerms(m_paymentTerms->text()))
        setFieldMessage(m_termsMessage, QStringLiteral("Enter a non-negative number"));
    return {};
}

SupplierFormDialog::Result SupplierFormDialog::answer() const
{
    SupplierFormResult result;
    result.name = m_name->text().trimmed();
    result.tradeName = trimmedOrNone(m_tradeName->text());
    result.gstin = trimmedOrNone(m_gstin->text());
    result.phone = trimmedOrNone(m_phone->text());
    result.email = trimmedOrNone(m_email->text());
    // The fallback matters only when the text does not parse, which check() has already reported
    // by the time a form is submitted.
    result.paymentTermsDays = parsePaymentTerms(m_paymentTerms->text()).value_or(0);
    return result;
}

// existing and kept are taken by value because a coroutine holds such parameters in its own frame,
// whatever becomes of the caller's objects while the form is open.
QCoro::Task<std::optional<SupplierFormResult>> askSupplierForm(QWidget* parent, std::optional<SupplierDetail> existing,
                                                               std::optional<SupplierFormResult> kept)
{
    co_return co_await askForm(new SupplierFormDialog(parent, existing, std::move(kept)));
}

}  // namespace trovel

/*
 * Two forms that refill their fields from a tenant and turn the edited texts into a request
 * record. Both read the tenant only in the constructor and keep just the line edits, from which
 * answer() builds its result. TenantEditDialog tests its required fields in check() and leaves
 * blank optional ones out, while BrandingDialog tests nothing and passes its three texts on as
 * they are after trimming.
 */
#include "features/platform/tenant_edit_dialog.h"

#include "core/widgets/labelled_field.h"
#include "core/widgets/scrolling_column.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Spaces alone count as blank: "   " gives no value, while " Pune " gives "Pune".
std::optional<QString> presentUnlessBlank(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Makes one row of the branding form and answers its line edit, which is all the dialog needs
// later; the field around it belongs to the dialog as its Qt parent. A missing value shows as an
// empty field.
QLineEdit* brandingField(FormDialog* dialog, const QString& label, const QString& key,
                         const std::optional<QString>& value)
{
    auto* field = new LabelledField(label, QString(), dialog);
    field->edit()->setObjectName(key);
    field->edit()->setText(value.value_or(QString()));
    dialog->content()->addWidget(field);
    return field->edit();
}

}  // namespace

TenantEditDialog::TenantEditDialog(QWidget* parent, const TenantDetail& tenant)
    : FormDialog(parent, QStringLiteral("Edit Tenant"), QStringLiteral("Save"))
{
    setObjectName(QStringLiteral("tenant_edit_dialog"));
    setMinimumWidth(460);
    submitButton()->setObjectName(QStringLiteral("tenant_edit_submit"));
    // The rows go into this column rather than straight into content(), so the twelve fields
    // scroll inside an area at least 420 pixels high.
    ScrollingColumn scroll = makeScrollingColumn(this, QMargins(0, 0, 8, 0), 12);
    scroll.area->setMinimumHeight(420);
    content()->addWidget(scroll.area);
    QVBoxLayout* column = scroll.rows;
    // The last argument has to agree with check(): only a field added with true gets a message
    // label, and check() writes to the labels of the legal name, the first address line, the city
    // and the state code. Adding a field to one place alone would leave it untested or hand
    // setFieldMessage() a null label.
    m_legalName = addField(column, QStringLiteral("Legal Name"), QStringLiteral("tenant_edit_legal_name_field"),
                           tenant.legalName, true);
    m_tradeName = addField(column, QStringLiteral("Trade Name (optional)"), QStringLiteral("tenant_edit_trade_name_field"),
                           tenant.tradeName, false);
    m_gstin = addField(column, QStringLiteral("GSTIN (optional)"), QStringLiteral("tenant_edit_gstin_field"),
                       tenant.gstin, false);
    m_fssai = addField(column, QStringLiteral("FSSAI License No. (optional)"), QStringLiteral("tenant_edit_fssai_field"),
                       tenant.fssaiLicenseNo, false);
    m_addressLine1 = addField(column, QStringLiteral("Address Line 1"), QStringLiteral("tenant_edit_address_line1_field"),
                              tenant.addressLine1, true);
    m_addressLine2 = addField(column, QStringLiteral("Address Line 2 (optional)"),
                              QStringLiteral("tenant_edit_address_line2_field"), tenant.addressLine2, false);
    m_city = addField(column, QStringLiteral("City"), QStringLiteral("tenant_edit_city_field"), tenant.city, true);
    m_district = addField(column, QStringLiteral("District (optional)"), QStringLiteral("tenant_edit_district_field"),
                          tenant.district, false);
    m_stateCode = addField(column, QStringLiteral("State Code"), QStringLiteral("tenant_edit_state_code_field"),
                           tenant.stateCode, true);
    m_postalCode = addField(column, QStringLiteral("Postal Code (optional)"),
                            QStringLiteral("tenant_edit_postal_code_field"), tenant.postalCode, false);
    m_phone = addField(column, QStringLiteral("Phone (optional)"), QStringLiteral("tenant_edit_phone_field"),
                       tenant.phone, false);
    // This hint, like the one for the email below, guides input methods such as an on-screen
    // keyboard. It is no validator, and check() looks at neither field.
    m_phone.edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = addField(column, QStringLiteral("Email (optional)"), QStringLiteral("tenant_edit_email_field"),
                       tenant.email, false);
    m_email.edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Takes up spare height, so the rows stay together at the top when the area is higher than
    // they need.
    column->addStretch(1);
    // Set after all fields exist, so typing starts in the first one.
    m_legalName.edit->setFocus();
}

// Adds one row, with a message label under it when the field is required. The label is named after
// the field: "tenant_edit_city_field" gets "tenant_edit_city_field_message". A missing value and
// an empty one look the same in the form.
TenantEditDialog::Field TenantEditDialog::addField(QLayout* column, const QString& label, const QString& key,
                                                   const std::optional<QString>& value, bool required)
{
    auto* field = new LabelledField(label, QString(), this);
    field->edit()->setObjectName(key);
    field->edit()->setText(value.value_or(QString()));
    column->addWidget(field);
    QLabel* message = nullptr;
    if (required) {
        message = addFieldMessage(key + QStringLiteral("_message"));
        column->addWidget(message);
    }
    return {field->edit(), message};
}

// Marks every blank required field instead of stopping at the first, so a blank legal name and a
// blank city are both shown at once. The returned text is empty even then, because each problem is
// reported at its own field.
QString TenantEditDialog::check()
{
    for (const Field* field : {&m_legalName, &m_addressLine1, &m_city, &m_stateCode}) {
        // Trims as answer() does, so a field holding only spaces is marked here rather than sent
        // as an empty text.
        if (field->edit->text().trimmed().isEmpty())
            setFieldMessage(field->message, QStringLiteral("Required"));
    }
    return {};
}

// Takes the required texts without testing them, so it counts on check() having found them filled.
// The update is no difference from the tenant: a text that was not edited is sent again with the
// others.
TenantEditDialog::Result TenantEditDialog::answer() const
{
    TenantUpdate update;
    update.legalName = m_legalName.edit->text().trimmed();
    update.tradeName = presentUnlessBlank(m_tradeName.edit);
    update.gstin = presentUnlessBlank(m_gstin.edit);
    update.fssaiLicenseNo = presentUnlessBlank(m_fssai.edit);
    update.addressLine1 = m_addressLine1.edit->text().trimmed();
    update.addressLine2 = presentUnlessBlank(m_addressLine2.edit);
    update.city = m_city.edit->text().trimmed();
    update.district = presentUnlessBlank(m_district.edit);
    update.stateCode = m_stateCode.edit->text().trimmed();
    update.postalCode = presentUnlessBlank(m_postalCode.edit);
    update.phone = presentUnlessBlank(m_phone.edit);
    update.email = presentUnlessBlank(m_email.edit);
    return update;
}

// Uses brandingField() for its rows, which have no message labels, as there is no check here that
// could fill them.
BrandingDialog::BrandingDialog(QWidget* parent, const TenantDetail& tenant)
    : FormDialog(parent, QStringLiteral("Edit Whitelabel Branding"), QStringLiteral("Save"))
{
    setObjectName(QStringLiteral("branding_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("branding_dialog_submit"));
    content()->setSpacing(12);
    m_appName = brandingField(this, QStringLiteral("App Display Name"), QStringLiteral("branding_app_name_field"),
                              tenant.appDisplayName);
    m_logoUrl = brandingField(this, QStringLiteral("Logo URL"), QStringLiteral("branding_logo_url_field"), tenant.logoUrl);
    m_color = brandingField(this, QStringLiteral("Primary Color (#RRGGBB)"), QStringLiteral("branding_color_field"),
                            tenant.primaryColor);
    m_appName->setFocus();
}

BrandingDialog::Result BrandingDialog::answer() const
{
    // The values go by position, so the order must stay name, logo, colour; all three are texts,
    // and the compiler would not notice two of them swapped.
    return {m_appName->text().trimmed(), m_logoUrl->text().trimmed(), m_color->text().trimmed()};
}

}  // namespace trovel

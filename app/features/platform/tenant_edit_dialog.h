#pragma once

#include "core/ui/form_dialog.h"
#include "features/platform/platform_requests.h"
#include "features/platform/platform_tenant_records.h"

#include <vector>

class QLabel;
class QLineEdit;

namespace trovel {

// "Edit Tenant": the tenant's twelve legal, address and contact texts, refilled from it. The four
// required ones must not be blank; a blank optional one is left out of the update, so a stored
// value cannot be cleared here.
class TenantEditDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = TenantUpdate;

    TenantEditDialog(QWidget* parent, const TenantDetail& tenant);

    Result answer() const;

protected:
    QString check() override;

private:
    struct Field {
        QLineEdit* edit;
        QLabel* message;  // none for an optional field
    };

    Field addField(QLayout* column, const QString& label, const QString& key, const std::optional<QString>& value,
                   bool required);

    Field m_legalName{};
    Field m_tradeName{};
    Field m_gstin{};
    Field m_fssai{};
    Field m_addressLine1{};
    Field m_addressLine2{};
    Field m_city{};
    Field m_district{};
    Field m_stateCode{};
    Field m_postalCode{};
    Field m_phone{};
    Field m_email{};
};

// "Edit Whitelabel Branding": the app name, logo URL and primary colour, sent all three, trimmed,
// empty ones included. Any text passes as the colour.
class BrandingDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = TenantBranding;

    BrandingDialog(QWidget* parent, const TenantDetail& tenant);

    Result answer() const;

protected:
    QString check() override { return {}; }

private:
    QLineEdit* m_appName;
    QLineEdit* m_logoUrl;
    QLineEdit* m_color;
};

}  // namespace trovel

#pragma once

#include "core/widgets/card_frame.h"
#include "features/platform/platform_tenant_records.h"

namespace trovel {

// "@asha · ACTIVE · Last login 03 Mar 2025, 4:05 PM": grey for an ACTIVE user, rose otherwise.
QString tenantUserLine(const PlatformTenantUser& user);

// One user of a tenant: the initial on an indigo-to-blue badge, the name, the line above and a
// menu of Edit, Deactivate or Activate, and Reset Password.
class TenantUserRow : public CardFrame {
    Q_OBJECT
public:
    explicit TenantUserRow(const PlatformTenantUser& user, QWidget* parent = nullptr);

Q_SIGNALS:
    void editAsked();
    void statusAsked();
    void resetPasswordAsked();
};

}  // namespace trovel

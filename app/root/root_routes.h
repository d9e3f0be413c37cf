/*
 * Lets code that holds only a Routes reference open concrete screens, without including the
 * headers of the features that define them. RootServices makes the one instance and hands it out
 * through routes().
 */
#pragma once

#include "core/ui/routes.h"
#include "root/sign_out.h"

namespace trovel {

class AppServices;

// The screens of every feature, made over the root's services.
class RootRoutes final : public Routes {
public:
    // RootServices passes itself here from its own initialiser list, before its m_routes is set.
    // Calling services.routes() during this construction would therefore dereference a null
    // pointer; keeping the reference is fine.
    explicit RootRoutes(AppServices& services) : m_services(services), m_signOut(services) {}

    QWidget* shopShell() override;
    QWidget* platformLogin() override;
    QCoro::Task<> signOutToLogin(QPointer<QWidget> screen) override;

    QWidget* invoiceDetail(QString invoiceId) override;
    QWidget* invoiceHistory() override;
    QWidget* outbox() override;
    QWidget* customerList() override;
    QWidget* supplierList() override;
    QWidget* productList() override;
    QWidget* masterData() override;
    QWidget* locations() override;
    QWidget* taxProfiles() override;
    QWidget* stockManagement() override;
    QWidget* reports() override;
    QWidget* goodsIn() override;
    QWidget* grnHistory() override;
    QWidget* stockCountHistory() override;
    QWidget* salesReturn() override;
    QWidget* contra() override;
    QWidget* endOfDay() override;
    QWidget* pairingCode() override;
    QWidget* deviceManagement() override;
    QWidget* staffList() override;
    QWidget* docSeries() override;
    QWidget* auditLog() override;
    QWidget* storeSettings() override;

private:
    // Held by reference: the services must outlive the routes, which they do because RootServices
    // owns this object.
    AppServices& m_services;
    ShopSignOut m_signOut;
};

}  // namespace trovel

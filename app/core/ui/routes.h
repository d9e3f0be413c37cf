#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

class QWidget;

namespace trovel {

// The screens a feature opens that belong to another feature, and the way out of the session:
// the root, which alone knows every feature, makes them (reached through AppServices::routes).
// Each call makes a new screen, as the feature's own constructor would, for the caller to push
// on the Navigator as it did before.
class Routes {
public:
    virtual ~Routes() = default;

    // The shop's frame on its first tab, in place of the login once a user has signed in.
    virtual QWidget* shopShell() = 0;
    virtual QWidget* platformLogin() = 0;
    // Ends the shop session and, when `screen` is still on the route stack, shows the login
    // screen alone. A sale being charged is let settle first.
    virtual QCoro::Task<> signOutToLogin(QPointer<QWidget> screen) = 0;

    virtual QWidget* invoiceDetail(QString invoiceId) = 0;
    virtual QWidget* invoiceHistory() = 0;
    virtual QWidget* outbox() = 0;
    virtual QWidget* customerList() = 0;
    virtual QWidget* supplierList() = 0;
    virtual QWidget* productList() = 0;
    virtual QWidget* masterData() = 0;
    virtual QWidget* locations() = 0;
    virtual QWidget* taxProfiles() = 0;
    virtual QWidget* stockManagement() = 0;
    virtual QWidget* reports() = 0;
    virtual QWidget* goodsIn() = 0;
    virtual QWidget* grnHistory() = 0;
    virtual QWidget* stockCountHistory() = 0;
    virtual QWidget* salesReturn() = 0;
    virtual QWidget* contra() = 0;
    virtual QWidget* endOfDay() = 0;
    virtual QWidget* pairingCode() = 0;
    virtual QWidget* deviceManagement() = 0;
    virtual QWidget* staffList() = 0;
    virtual QWidget* docSeries() = 0;
    virtual QWidget* auditLog() = 0;
    virtual QWidget* storeSettings() = 0;

protected:
    Routes() = default;
    Routes(const Routes&) = delete;
    Routes& operator=(const Routes&) = delete;
};

}  // namespace trovel

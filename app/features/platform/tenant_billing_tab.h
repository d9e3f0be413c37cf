#pragma once

#include "core/async/latest_request.h"
#include "core/session/pending_writes.h"
#include "core/ui/load_view.h"
#include "features/platform/platform_billing_records.h"
#include "features/platform/platform_requests.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QScrollArea;

namespace trovel {

class AppServices;

// The Billing tab of a tenant: the subscription (plan, status, period, grace period, past-due
// date) with "Change Plan" and "Record Payment", and the billing history 20 payments a page.
// It loads when first shown and on F5; after a plan change or a payment it goes back to the
// first page. A payment is sent once: after a failure the dialog opens filled with the kept
// draft, which an unchanged retry sends under the same key; a payment the server took counts as
// recorded even when its reply cannot be read. Only the reply to the latest history request is
// shown; a failed page change keeps the page asked for, which Retry or a refresh loads.
class TenantBillingTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    TenantBillingTab(AppServices& services, QString tenantId, QWidget* parent = nullptr);

    bool isLoading() const { return m_view->isLoading(); }
    const std::optional<TenantSubscription>& subscription() const { return m_subscription; }
    int historyOffset() const { return m_offset; }

    QCoro::Task<> load();
    // Loads again after the tenant changed elsewhere; a tab not yet shown waits.
    QCoro::Task<> refresh();

private:
    QCoro::Task<> changePage(int offset);
    QCoro::Task<> changePlan();
    QCoro::Task<> recordPayment();
    // After a change: the history goes back to its first page.
    QCoro::Task<> loadFirstPage();
    void rebuildContent();
    QWidget* subscriptionCard(const TenantSubscription& subscription);
    QWidget* historySection();

    AppServices& m_services;
    QString m_tenantId;
    std::optional<TenantSubscription> m_subscription;
    std::vector<SubscriptionPayment> m_history;
    std::int64_t m_total = 0;
    int m_offset = 0;       // the page asked for
    int m_shownOffset = 0;  // the page the pager reads: the rows shown, or the page that failed to come
    LatestRequest m_historyRequests;
    PendingWrite<SubscriptionPaymentDraft> m_payment;

    LoadView* m_view;
    QScrollArea* m_scrollArea;
    QWidget* m_content = nullptr;
};

}  // namespace trovel

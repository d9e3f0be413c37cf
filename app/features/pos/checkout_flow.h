#pragma once

#include "core/local/local_database.h"
#include "core/session/pending_writes.h"
#include "features/pos/checkout_confirmation_sheet.h"
#include "features/pos/quote_result.h"
#include "features/pos/sale_draft.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace trovel {

class AppServices;
class CartPanel;

// The checkout of one cart panel: checks the panel's choices, asks for confirmation, posts the
// sale and opens the posted invoice. A credit sale over the customer's limit may be charged
// again with an override reason; a sale that cannot reach the server is queued in the outbox.
// It lives as a child of the panel and runs when the panel asks for a checkout.
class CheckoutFlow : public QObject {
    Q_OBJECT
public:
    // Shown when a split sale meets a network failure: the outbox holds one tender per sale.
    static const QString splitNotQueuedText;
    // Shown when the outbox cannot take an offline sale.
    static const QString notQueuedText;

    CheckoutFlow(AppServices& services, CartPanel& panel);

    // What the checkout button does.
    QCoro::Task<> confirmAndCheckout();
    QCoro::Task<> checkout(bool overrideCreditLimit = false, std::optional<QString> overrideReason = std::nullopt);
    // True when confirmed, false when cancelled, none when dismissed.
    QCoro::Task<std::optional<bool>> showCheckoutConfirmationSheet();
    QCoro::Task<> promptCreditOverride(QString message);
    // Queues the panel's cart in the tenant's outbox as a sale of one tender of tenderMethod,
    // billed to customerId.
    QCoro::Task<> queueOfflineSale(StoreTenant tenant, QString clientTransactionId, QString tenderMethod,
                                   std::optional<QString> customerId);

private:
    // The quote only while it prices the cart as it is now.
    std::optional<QuoteResult> usableQuote() const;
    std::optional<QString> failedCheck() const;
    // Shows a failed check's text, which stays only while that check still fails.
    void reportFailedCheck(const QString& text);
    void dropMendedCheck();
    std::optional<QString> chosenCustomerId() const;
    // The id of a sale rung up while offline: a post of the same sale whose outcome is not known
    // lends its id, so the server takes the queued sale for a repeat.
    QString offlineTransactionId();
    CheckoutSummary summary() const;

    AppServices& m_services;
    CartPanel& m_panel;
    // The last post of the cart whose outcome is not known (the server may have booked it), with
    // its client transaction id: only an unchanged charge repeats that id. The cart outlives its
    // panel, so this is kept for the account, not the panel.
    PendingWrite<SaleDraft> m_unsettledSale;
    std::optional<QString> m_shownCheck;
};

}  // namespace trovel

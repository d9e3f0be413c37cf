#pragma once

#include "core/local/local_database.h"
#include "core/session/pending_writes.h"
#include "features/pos/charged_sale.h"
#include "features/pos/checkout_confirmation_sheet.h"
#include "features/pos/sale_draft.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/quote_result.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace trovel {

class AppServices;
class CartPanel;

// The checkout of one cart panel: checks the panel's choices, asks for confirmation, posts the
// sale and opens the posted invoice. A credit sale over the customer's limit may be charged
// again with an override reason; a sale that cannot reach the server is queued in the outbox.
// From the press that posts or queues a sale until its outcome is known the cart is frozen, and
// the flow posts, queues and clears the sale it took at that press, never the live cart.
// It lives as a child of the panel and runs when the panel asks for a checkout.
class CheckoutFlow : public QObject {
    Q_OBJECT
public:
    // Shown when a split sale is charged while offline: without a quote the rows cannot be
    // checked against the total.
    static const QString splitNotQueuedText;
    // Shown when the outbox cannot take an offline sale.
    static const QString notQueuedText;
    // Why a press charged nothing when no check failed: the cart is being charged already (until
    // that charge ends), or it changed since it was priced.
    static const QString beingChargedText;
    static const QString cartChangedText;

    CheckoutFlow(AppServices& services, CartPanel& panel);

    // What the checkout button does.
    QCoro::Task<> confirmAndCheckout();
    QCoro::Task<> checkout(bool overrideCreditLimit = false, std::optional<QString> overrideReason = std::nullopt);
    // True when confirmed, false when cancelled, none when dismissed.
    QCoro::Task<std::optional<bool>> showCheckoutConfirmationSheet();
    QCoro::Task<> promptCreditOverride(QString message);

private:
    // What a checkout holds on to once it has begun: after a wait its panel, and this flow with
    // it, may have gone while the sale still has to be booked or queued.
    struct Begun {
        AppServices& services;
        PendingWrite<SaleDraft> unsettledSale;
        QPointer<CartPanel> panel;
        // The shop signed in when the checkout began: a sale it queues is that shop's.
        StoreTenant tenant;
    };

    // Queues the sale under the id and then clears the cart the hold froze; the offline sale
    // dialog follows while the panel is open. Runs to its end when the panel has gone: the cart
    // is the app's, and a sale whose post met no reply must not be lost with its panel. A sale
    // the outbox cannot take stays in the cart, thawed, with the id of its post kept.
    static QCoro::Task<> queueOfflineSale(Begun checkout, ChargedSale sale, QString clientTransactionId,
                                          CartHold hold);

    Begun beginCheckout(StoreTenant tenant);
    // The quote only while it prices the cart as it is now.
    std::optional<QuoteResult> usableQuote() const;
    std::optional<QString> failedCheck() const;
    std::optional<QString> failedSplitCheck() const;
    // Shows a failed check's text, which stays only while that check still fails.
    void reportFailedCheck(const QString& text);
    void dropMendedCheck();
    // The sale the panel charges now, with tenders already checked.
    ChargedSale chargedSale(std::vector<TenderInput> tenders, bool overrideCreditLimit,
                            std::optional<QString> overrideReason) const;
    // Freezes the cart and queues a sale rung up while offline, under the id of an unsettled
    // post of the same sale when there is one, so the server takes it for a repeat.
    QCoro::Task<> queueRungUpOffline(Begun checkout);
    CheckoutSummary summary() const;

    AppServices& m_services;
    CartPanel& m_panel;
    // The last post of the cart whose outcome is not known (the server may have booked it), with
    // its client transaction id: only an unchanged charge repeats that id. The cart outlives its
    // panel, so this is kept for the account, not the panel.
    PendingWrite<SaleDraft> m_unsettledSale;
    std::optional<QString> m_shownCheck;
    bool m_posting = false;  // the sale's post is under way; the panel shows it as submitting
};

}  // namespace trovel

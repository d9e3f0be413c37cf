#pragma once

#include "core/api/api_error.h"
#include "core/local/local_database.h"
#include "core/session/pending_writes.h"
#include "features/pos/checkout_confirmation_sheet.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/quote_result.h"
#include "shared/sales/sale_body.h"
#include "shared/sales/unsaved_sales.h"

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
// A sale the outbox cannot take waits, unsaved, as it was charged: the panel says so, and until
// it is charged again or given up on purpose no other sale is charged.
// It lives as a child of the panel and runs when the panel asks for a checkout.
class CheckoutFlow : public QObject {
    Q_OBJECT
public:
    // Shown when a split sale is charged while offline: without a quote the rows cannot be
    // checked against the total.
    static const QString splitNotQueuedText;
    // Shown when the outbox cannot take a sale.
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
    // The shop's unsaved sale charged again: posted, or queued while offline, as it was charged
    // and under its id.
    QCoro::Task<> chargeUnsavedAgain();
    // Gives the shop's unsaved sale up, once the cashier confirms it.
    QCoro::Task<> giveUpUnsaved();

private:
    // The checks every press passes before it is charged; a cart being charged says so in the panel.
    bool mayCharge();
    // What a checkout holds on to once it has begun: after a wait its panel, and this flow with
    // it, may have gone while the sale still has to be booked or queued.
    struct Begun {
        AppServices& services;
        PendingWrite<SaleBody> unsettledSale;
        QPointer<CartPanel> panel;
        // The shop signed in when the checkout began: a sale it queues is that shop's.
        StoreTenant tenant;
    };

    // Posts the sale, under its id, and opens its invoice once booked; a post that meets no reply
    // queues it at once, as charged. Runs to its end when the panel has gone. Gives the failure
    // when the server refused the sale or failed, none when it was booked or queued (or waits
    // unsaved); hold, when given, froze the cart that holds the sale.
    QCoro::Task<std::optional<ApiError>> postSale(Begun checkout, UnsavedSale sale, std::optional<CartHold> hold,
                                                  std::optional<PendingSend> sending);
    // Queues the sale under its id and then clears the cart the hold froze; the offline sale
    // dialog follows while the panel is open. Runs to its end when the panel has gone: the cart
    // is the app's, and a sale whose post met no reply must not be lost with its panel. A sale
    // the outbox cannot take waits unsaved, with its body and id; the cart stays, thawed.
    static QCoro::Task<> queueOfflineSale(Begun checkout, UnsavedSale sale, std::optional<CartHold> hold);

    Begun beginCheckout(StoreTenant tenant);
    // The quote only while it prices the cart as it is now.
    std::optional<QuoteResult> usableQuote() const;
    std::optional<QString> failedCheck() const;
    std::optional<QString> failedSplitCheck() const;
    // Shows a failed check's text, which stays only while that check still fails.
    void reportFailedCheck(const QString& text);
    void dropMendedCheck();
    // The sale the panel charges now, with tenders already checked, as it would be kept unsaved.
    UnsavedSale chargedSale(SaleBody body) const;
    SaleBody chargedBody(std::vector<TenderInput> tenders, bool overrideCreditLimit,
                         std::optional<QString> overrideReason) const;
    // Freezes the cart and queues a sale rung up while offline; a post of the same cart whose
    // outcome is not known is queued instead, as it was charged and under its id, so the server
    // takes it for a repeat.
    QCoro::Task<> queueRungUpOffline(Begun checkout);
    // Shows the shop's unsaved sale on the panel, or none.
    QCoro::Task<> showUnsaved();
    CheckoutSummary summary() const;

    AppServices& m_services;
    CartPanel& m_panel;
    // The last post of the cart whose outcome is not known (the server may have booked it), as
    // its body without the id, with that id as its key: only the same whole body repeats that
    // id. The cart outlives its panel, so this is kept for the account, not the panel.
    PendingWrite<SaleBody> m_unsettledSale;
    std::optional<QString> m_shownCheck;
    bool m_posting = false;  // the sale's post is under way; the panel shows it as submitting
};

}  // namespace trovel

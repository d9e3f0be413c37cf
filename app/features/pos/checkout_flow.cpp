#include "features/pos/checkout_flow.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/local/local_database.h"
#include "core/local/outbox_events.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/ui/dialogs.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "features/pos/cart_panel.h"
#include "features/pos/credit_override_dialog.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/offline_sale_dialog.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/pos_api.h"
#include "shared/sales/tender_input.h"
#include "shared/sales/unsaved_sales.h"

#include <QDebug>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>

namespace trovel {

namespace {

const QString noLocationText = QStringLiteral("Select a location before checkout");
const QString invalidAmountText = QStringLiteral("Enter a valid amount for every tender line");
const QString unpayableAmountText =
    QStringLiteral("Each split amount must be more than zero, with at most two decimals");
const QString splitMismatchText = QStringLiteral("Split tender amounts must add up to exactly the invoice total");
const QString noCreditCustomerText = QStringLiteral("Select a customer for a credit sale");
const QString overrideCancelledText = QStringLiteral("Credit sale cancelled: limit exceeded");

// A split row pays a positive amount in whole paise: a negative row, or a fraction of a paisa,
// would pass the sum check and be sent as nobody can pay it.
bool payable(const Decimal& amount)
{
    return amount.sign() > 0 && amount.rounded(2) == amount;
}

Decimal rowAmount(const TenderRowValue& row)
{
    return Decimal::parse(row.amountText.trimmed()).value_or(Decimal());
}

// The same sale without its credit override.
SaleBody withoutOverride(SaleBody body)
{
    body.overrideCreditLimit = false;
    body.overrideReason.reset();
    return body;
}

// What the counter says of a sale waiting unsaved: its items, how it is paid and for whom.
QString saleSummary(const SaleBody& sale, const std::optional<QString>& customerName)
{
    QStringList payment;
    for (const TenderInput& tender : sale.tenders)
        payment.append(tender.method + QStringLiteral(" ") + money(tender.amount));
    if (sale.awaitsPrice())
        payment.append(sale.tenderMethod + QStringLiteral(", priced when it syncs"));
    QString text = QStringLiteral("%1 item(s), ").arg(sale.lines.size()) + payment.join(QStringLiteral(" + "));
    if (customerName)
        text += QStringLiteral(", for ") + *customerName;
    return text;
}

// Turns the submitting flag off however the step ends, unless the panel has gone.
auto submittingEnds(const QPointer<CartPanel>& panel)
{
    return qScopeGuard([panel] {
        if (Navigator::stillOpen(panel) && panel->submitting())
            panel->setSubmitting(false);
    });
}

}  // namespace

const QString CheckoutFlow::notQueuedText =
    QStringLiteral("This sale could not be saved on this computer, so it was not queued: the disk may be full or the "
                   "store read-only. It waits as it was charged; free some disk space and charge it again.");

const QString CheckoutFlow::beingChargedText =
    QStringLiteral("This sale is being charged already; wait for its outcome.");

const QString CheckoutFlow::cartChangedText =
    QStringLiteral("The cart changed before it was charged; check the new total and charge again.");

const QString CheckoutFlow::splitNotQueuedText =
    QStringLiteral("Split payment cannot be queued offline. Charge this sale again as a single tender.");

CheckoutFlow::CheckoutFlow(AppServices& services, CartPanel& panel)
    : QObject(&panel)
    , m_services(services)
    , m_panel(panel)
    , m_unsettledSale(services.authSession().pendingWrites().entry<SaleBody>(QStringLiteral("sale")))
{
    setObjectName(QStringLiteral("checkout_flow"));
    connect(&panel, &CartPanel::checkoutRequested, this, [this] { detach(confirmAndCheckout()); });
    // A new sale starts from an empty cart; an earlier unsettled post is not its concern.
    connect(&panel.cart(), &CartModel::changed, this, [this] {
        if (m_panel.cart().isEmpty())
            m_unsettledSale.drop();
    });
    connect(&panel, &CartPanel::stateChanged, this, &CheckoutFlow::dropMendedCheck);
    // A press refused while the cart was being charged is answered once that charge has ended.
    connect(&panel.cart(), &CartModel::frozenChanged, this, [this] {
        if (!m_panel.cart().isFrozen() && m_panel.errorText() == beingChargedText)
            m_panel.setErrorText(std::nullopt);
    });
    connect(&panel, &CartPanel::chargeUnsavedRequested, this, [this] { detach(chargeUnsavedAgain()); });
    connect(&panel, &CartPanel::giveUpUnsavedRequested, this, [this] { detach(giveUpUnsaved()); });
    connect(&services.unsavedSales(), &UnsavedSales::changed, this, [this] { detach(showUnsaved()); });
    detach(showUnsaved());
}

QCoro::Task<> CheckoutFlow::showUnsaved()
{
    const QPointer<CartPanel> panel(&m_panel);
    const StoreTenant tenant = m_services.localDatabase().currentTenant();
    const std::optional<UnsavedSale> unsaved = co_await m_services.unsavedSales().of(tenant);
    if (!Navigator::stillOpen(panel))
        co_return;
    m_panel.setUnsavedSale(unsaved ? std::optional(unsaved->summary) : std::nullopt);
}

CheckoutFlow::Begun CheckoutFlow::beginCheckout(StoreTenant tenant)
{
    return Begun{m_services, m_unsettledSale, QPointer<CartPanel>(&m_panel), std::move(tenant)};
}

void CheckoutFlow::reportFailedCheck(const QString& text)
{
    m_shownCheck = text;
    m_panel.setErrorText(text);
}

void CheckoutFlow::dropMendedCheck()
{
    if (!m_shownCheck)
        return;
    // Another text took its place, or the check passes now: either way it no longer stands.
    const bool stillShown = m_panel.errorText() == m_shownCheck;
    const std::optional<QString> failing = failedCheck();
    if (stillShown && failing == m_shownCheck)
        return;
    // A split cannot be checked against a price not yet quoted: nothing is mended meanwhile.
    if (stillShown && failing == splitMismatchText && !usableQuote())
        return;
    m_shownCheck.reset();
    if (stillShown)
        m_panel.setErrorText(std::nullopt);
}

std::optional<QuoteResult> CheckoutFlow::usableQuote() const
{
    return m_panel.quotePricesCart() ? m_panel.quote() : std::nullopt;
}

std::optional<QString> CheckoutFlow::failedSplitCheck() const
{
    const std::optional<Decimal> sum = m_panel.splitTenderSum();
    if (!sum)
        return invalidAmountText;
    for (const TenderRowValue& row : m_panel.tenderRows()) {
        if (!payable(rowAmount(row)))
            return unpayableAmountText;
    }
    const std::optional<QuoteResult> quote = usableQuote();
    if (!quote || *sum != quote->grandTotal)
        return splitMismatchText;
    return std::nullopt;
}

std::optional<QString> CheckoutFlow::failedCheck() const
{
    if (!m_panel.selectedLocation())
        return noLocationText;
    if (m_panel.splitPayment()) {
        if (std::optional<QString> split = failedSplitCheck())
            return split;
    }
    if (m_panel.anyCreditTender() && !m_panel.customer())
        return noCreditCustomerText;
    return std::nullopt;
}

SaleBody CheckoutFlow::chargedBody(std::vector<TenderInput> tenders, bool overrideCreditLimit,
                                   std::optional<QString> overrideReason) const
{
    SaleBody sale = SaleBody::charged(*m_panel.selectedLocation(), saleLinesOf(m_panel.cart().lines()),
                                      m_panel.customer() ? std::optional(m_panel.customer()->id) : std::nullopt,
                                      std::move(tenders), m_panel.splitPayment());
    sale.overrideCreditLimit = overrideCreditLimit;
    sale.overrideReason = std::move(overrideReason);
    return sale;
}

UnsavedSale CheckoutFlow::chargedSale(SaleBody body) const
{
    // A sale charged offline goes without the customer, who is hidden then.
    const std::optional<QString> customerName =
        body.customerId && m_panel.customer() ? std::optional(m_panel.customer()->name) : std::nullopt;
    QString summary = saleSummary(body, customerName);
    return {std::move(body), std::move(summary), estimatedTotalOf(m_panel.cart().lines())};
}

CheckoutSummary CheckoutFlow::summary() const
{
    CheckoutSummary summary;
    summary.lines = m_panel.cart().lines();
    summary.quote = usableQuote();
    summary.estimatedOfflineTotal = m_panel.estimatedOfflineTotal();
    summary.offline = m_panel.offline();
    summary.splitPayment = m_panel.splitPayment();
    summary.tenderRows = m_panel.tenderRows();
    summary.tenderMethod = m_panel.tenderMethod();
    // Offline the sale is queued without the customer, who is hidden then.
    if (m_panel.customer() && !m_panel.offline())
        summary.customerName = m_panel.customer()->name;
    return summary;
}

QCoro::Task<std::optional<bool>> CheckoutFlow::showCheckoutConfirmationSheet()
{
    co_return co_await trovel::showCheckoutConfirmationSheet(&m_panel, summary());
}

bool CheckoutFlow::mayCharge()
{
    if (m_panel.cart().isEmpty())
        return false;
    // Another checkout of the cart is under way while it is frozen, perhaps from another panel.
    if (m_panel.cart().isFrozen()) {
        m_panel.setErrorText(beingChargedText);
        return false;
    }
    // While a sale waits unsaved no other is charged; its notice stands in the panel.
    return !m_panel.unsavedSale();
}

QCoro::Task<> CheckoutFlow::confirmAndCheckout()
{
    QPointer<CartPanel> panel(&m_panel);
    if (!mayCharge())
        co_return;
    if (const std::optional<QString> error = failedCheck()) {
        reportFailedCheck(*error);
        co_return;
    }
    const std::optional<bool> confirmed = co_await showCheckoutConfirmationSheet();
    if (!confirmed.value_or(false) || !Navigator::stillOpen(panel))
        co_return;
    co_await checkout();
}

QCoro::Task<> CheckoutFlow::queueRungUpOffline(Begun checkout)
{
    // Rung up offline: cash without customer, since the tile that shows the customer is hidden.
    SaleBody sale = SaleBody::rungUpOffline(*m_panel.selectedLocation(), saleLinesOf(m_panel.cart().lines()));
    // A post of this cart whose outcome is not known may have been booked: queued as it went out.
    if (const std::optional<SaleBody> unsettled = m_unsettledSale.kept();
        unsettled && unsettled->locationId == sale.locationId && unsettled->lines == sale.lines)
        sale = *unsettled;
    sale.clientTransactionId = m_unsettledSale.keyFor(sale);
    std::optional<CartHold> hold = m_panel.cart().freeze();
    if (!hold) {
        m_panel.setErrorText(beingChargedText);
        co_return;
    }
    co_await queueOfflineSale(std::move(checkout), chargedSale(std::move(sale)), std::move(hold));
}

QCoro::Task<> CheckoutFlow::checkout(bool overrideCreditLimit, std::optional<QString> overrideReason)
{
    const QPointer<CartPanel> panel(&m_panel);
    if (!mayCharge())
        co_return;
    // The shop is the session's at the press: from here to the freeze nothing waits, so the sale
    // posted or queued is the cart as it stands now, under the shop signed in now.
    Begun begun = beginCheckout(m_services.localDatabase().currentTenant());
    if (!m_panel.selectedLocation()) {
        reportFailedCheck(noLocationText);
        co_return;
    }

    const std::optional<QuoteResult> quote = usableQuote();
    std::vector<TenderInput> tenders;
    if (m_panel.splitPayment()) {
        if (const std::optional<QString> error = failedSplitCheck()) {
            reportFailedCheck(*error);
            co_return;
        }
        for (const TenderRowValue& row : m_panel.tenderRows())
            tenders.push_back({row.method, rowAmount(row)});
    } else if (!quote) {
        // A stale or missing quote is never posted against; offline the server prices it later.
        if (m_panel.offline())
            co_await queueRungUpOffline(begun);
        else
            m_panel.setErrorText(cartChangedText);
        co_return;
    } else {
        tenders.push_back({m_panel.tenderMethod(), quote->grandTotal});
    }

    if (m_panel.anyCreditTender() && !m_panel.customer()) {
        reportFailedCheck(noCreditCustomerText);
        co_return;
    }
    if (m_panel.offline()) {
        if (m_panel.splitPayment())
            m_panel.setErrorText(splitNotQueuedText);
        else
            co_await queueRungUpOffline(begun);
        co_return;
    }

    SaleBody body = chargedBody(std::move(tenders), overrideCreditLimit, std::move(overrideReason));
    // After a server failure on an override post its outcome is not known: the same sale charged
    // again carries that override, so it repeats that post.
    if (const std::optional<SaleBody> unsettled = m_unsettledSale.kept();
        !body.overrideCreditLimit && unsettled && withoutOverride(*unsettled) == body)
        body = *unsettled;
    // Until the outcome is known the server may have booked the sale under this id, so charging
    // the same sale again repeats it rather than making a second sale; any change makes it new.
    // A post from a panel since closed may still be under way: it settles first.
    std::optional<CartHold> hold = m_panel.cart().freeze();
    std::optional<PendingSend> sending = m_unsettledSale.send(body);
    if (!hold || !sending) {
        hold.reset();
        m_panel.setErrorText(beingChargedText);
        co_return;
    }
    body.clientTransactionId = sending->key();

    m_panel.setErrorText(std::nullopt);
    const std::optional<ApiError> failure =
        co_await postSale(begun, chargedSale(std::move(body)), std::move(hold), std::move(sending));
    if (!failure)
        co_return;
    // A refusal is final. A server failure, retryable or not, may answer a resend of a post the
    // server booked (the HTTP layer resends one whose connection dropped): the id stays.
    const bool refused = failure->statusCode() >= 400 && failure->statusCode() < 500;
    if (refused)
        begun.unsettledSale.drop();
    if (!Navigator::stillOpen(panel))
        co_return;
    if (failure->code() == QLatin1String("CREDIT_LIMIT_EXCEEDED"))
        co_await promptCreditOverride(failure->message());
    else
        m_panel.setErrorText(failure->message());
}

QCoro::Task<std::optional<ApiError>> CheckoutFlow::postSale(Begun checkout, UnsavedSale sale,
                                                            std::optional<CartHold> hold,
                                                            std::optional<PendingSend> sending)
{
    const QPointer<CartPanel> panel = checkout.panel;
    AppServices& services = checkout.services;
    QCoro::Task<FinalizeResult> post = PosApi(services.apiClient()).finalizeSale(sale.body);
    WriteOptions<FinalizeResult> options;
    // Sold, though which invoice it became is not known when the reply cannot be read: the invoice
    // history lists it.
    options.reportFor = [](const FinalizeResult* posted) {
        return posted ? QStringLiteral("Sale complete — Invoice ") + posted->invoiceNumber + QStringLiteral(" for ") +
                            money(posted->grandTotal)
                      : QStringLiteral("Sale complete");
    };
    // A network failure queues the sale, a credit refusal asks for an override: the flow answers each.
    options.refusal = RefusalShown::byScreen;
    options.busy = &m_posting;
    options.showBusy = [this] { m_panel.setSubmitting(m_posting); };
    if (sending)
        options.sending.emplace(std::move(*sending));
    const SentWrite<FinalizeResult> sent = co_await runWrite(&m_panel, std::move(post), std::move(options));

    if (sent.taken()) {
        // The server has the sale: the cart is sold even when the panel has gone.
        if (hold)
            hold->clearCart();
        co_await services.unsavedSales().settle(checkout.tenant, sale.body.clientTransactionId);
        if (!Navigator::stillOpen(panel))
            co_return std::nullopt;
        if (hold) {
            panel->clearQuote();
            panel->clearCustomer();
        }
        if (sent.reply)
            co_await Navigator::pushOnRoot(new InvoiceDetailScreen(services, sent.reply->invoiceId));
        co_return std::nullopt;
    }
    if (sent.refusal->code() == QLatin1String("NETWORK_ERROR")) {
        // The server may have booked it: queued at once as charged, under the post's id, so the
        // sync repeats this post rather than making another sale.
        if (Navigator::stillOpen(panel))
            panel->setOffline(true);
        co_await queueOfflineSale(std::move(checkout), std::move(sale), std::move(hold));
        co_return std::nullopt;
    }
    // The outcome is known: the cart is the cashier's again.
    hold.reset();
    co_return sent.refusal;
}

QCoro::Task<> CheckoutFlow::chargeUnsavedAgain()
{
    const QPointer<CartPanel> panel(&m_panel);
    if (m_panel.submitting() || m_panel.cart().isFrozen())
        co_return;
    StoreTenant tenant = m_services.localDatabase().currentTenant();
    std::optional<UnsavedSale> unsaved = co_await m_services.unsavedSales().of(tenant);
    if (!unsaved || !Navigator::stillOpen(panel) || m_panel.submitting() || m_panel.cart().isFrozen()
        || m_services.localDatabase().currentTenant() != tenant)
        co_return;
    Begun begun = beginCheckout(std::move(tenant));
    // The cart that still holds the sale is sold with it; a cart changed since is another sale.
    const bool cartHoldsIt =
        !m_panel.cart().isEmpty() && saleLinesOf(m_panel.cart().lines()) == unsaved->body.lines;
    std::optional<CartHold> hold = cartHoldsIt ? m_panel.cart().freeze() : std::nullopt;
    m_panel.setErrorText(std::nullopt);
    if (m_panel.offline()) {
        co_await queueOfflineSale(std::move(begun), std::move(*unsaved), std::move(hold));
        co_return;
    }
    const StoreTenant shop = begun.tenant;
    const QString id = unsaved->body.clientTransactionId;
    AppServices& services = m_services;
    const std::optional<ApiError> failure = co_await postSale(std::move(begun), std::move(*unsaved), std::move(hold), {});
    if (!failure)
        co_return;
    // The server refused the sale itself, so it has not booked it: it is over, and the cart, if it
    // still holds it, is the cashier's to change and charge as a new sale. A refusal of the
    // session or a busy server says nothing of the sale, which waits on.
    const int status = failure->statusCode();
    if (status >= 400 && status < 500 && status != 401 && status != 403 && status != 408 && status != 429)
        co_await services.unsavedSales().settle(shop, id);
    if (Navigator::stillOpen(panel))
        m_panel.setErrorText(failure->message());
}

QCoro::Task<> CheckoutFlow::giveUpUnsaved()
{
    const QPointer<CartPanel> panel(&m_panel);
    const StoreTenant tenant = m_services.localDatabase().currentTenant();
    const std::optional<UnsavedSale> unsaved = co_await m_services.unsavedSales().of(tenant);
    if (!unsaved || !Navigator::stillOpen(panel) || m_panel.submitting())
        co_return;
    const bool confirmed = co_await confirm(
        &m_panel, QStringLiteral("Give Up This Sale?"),
        QStringLiteral("The sale of %1 is given up: it is not queued and not charged again. If the server booked it "
                       "before the connection failed, it stays booked there. The cart stays as it is, to charge as "
                       "a new sale.")
            .arg(unsaved->summary),
        QStringLiteral("Give Up"), AppColors::error, QStringLiteral("Keep It"), QStringLiteral("unsaved_sale_give_up_confirm"));
    if (!confirmed || !Navigator::stillOpen(panel))
        co_return;
    co_await m_services.unsavedSales().settle(tenant, unsaved->body.clientTransactionId);
    m_unsettledSale.drop();
}

QCoro::Task<> CheckoutFlow::promptCreditOverride(QString message)
{
    QPointer<CartPanel> panel(&m_panel);
    const std::optional<QString> reason = co_await askCreditOverride(&m_panel, message);
    if (!Navigator::stillOpen(panel))
        co_return;
    if (reason && !reason->isEmpty()) {
        co_await checkout(true, *reason);
        co_return;
    }
    m_panel.setErrorText(overrideCancelledText);
}

QCoro::Task<> CheckoutFlow::queueOfflineSale(Begun checkout, UnsavedSale sale, std::optional<CartHold> hold)
{
    const QPointer<CartPanel> panel = checkout.panel;
    LocalDatabase& database = checkout.services.localDatabase();
    OutboxEvents& outbox = checkout.services.outboxEvents();
    UnsavedSales& unsaved = checkout.services.unsavedSales();

    if (Navigator::stillOpen(panel)) {
        panel->setSubmitting(true);
        panel->setErrorText(std::nullopt);
    }
    const auto ends = submittingEnds(panel);

    std::optional<QString> notSaved;
    try {
        co_await database.enqueueInvoice(checkout.tenant, sale.body.clientTransactionId,
                                         QString::fromUtf8(toJsonBytes(sale.body.toJson())));
    } catch (const std::exception& failure) {
        notSaved = QString::fromUtf8(failure.what());
    }
    if (notSaved) {
        // A full disk or a read-only store: the sale waits unsaved, as charged and under its id,
        // and saying so is all that keeps it from being lost. The cart stays, thawed.
        qWarning().noquote() << QStringLiteral("An offline sale could not be queued: ") + *notSaved;
        checkout.unsettledSale.drop();
        hold.reset();
        co_await unsaved.hold(checkout.tenant, std::move(sale));
        if (Navigator::stillOpen(panel))
            panel->setErrorText(notQueuedText);
        co_return;
    }
    // Queued now: no later checkout of this cart may repeat the id, and nothing waits unsaved.
    checkout.unsettledSale.drop();
    co_await unsaved.settle(checkout.tenant, sale.body.clientTransactionId);
    outbox.notifyChanged();

    // The cart is queued even when the panel has gone; leaving it filled invites a second sale.
    if (hold)
        hold->clearCart();
    if (!Navigator::stillOpen(panel))
        co_return;
    panel->setSubmitting(false);
    if (hold) {
        panel->clearQuote();
        panel->clearCustomer();
    }
    co_await showOfflineSaleQueued(panel, sale.estimatedTotal);
}

}  // namespace trovel

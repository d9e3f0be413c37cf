#include "features/pos/checkout_flow.h"

#include "core/api/api_client.h"
#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/json/json.h"
#include "core/local/local_database.h"
#include "core/local/outbox_events.h"
#include "core/session/auth_session.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/sent_write.h"
#include "features/pos/cart_model.h"
#include "features/pos/cart_panel.h"
#include "features/pos/credit_override_dialog.h"
#include "features/pos/invoice_detail_screen.h"
#include "features/pos/offline_sale_dialog.h"
#include "features/pos/pos_api.h"
#include "features/pos/sale_request.h"
#include "features/pos/tender_input.h"
#include "root/app_services.h"

#include <QDebug>
#include <QPointer>
#include <QScopeGuard>

namespace trovel {

namespace {

const QString noLocationText = QStringLiteral("Select a location before checkout");
const QString invalidAmountText = QStringLiteral("Enter a valid amount for every tender line");
const QString splitMismatchText = QStringLiteral("Split tender amounts must add up to exactly the invoice total");
const QString noCreditCustomerText = QStringLiteral("Select a customer for a credit sale");
const QString overrideCancelledText = QStringLiteral("Credit sale cancelled: limit exceeded");
const QString cashTender = QStringLiteral("CASH");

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
                   "store read-only. The cart is kept; free some disk space and charge it again.");

const QString CheckoutFlow::splitNotQueuedText =
    QStringLiteral("Split payment cannot be queued offline. Charge this sale again as a single tender.");

CheckoutFlow::CheckoutFlow(AppServices& services, CartPanel& panel)
    : QObject(&panel)
    , m_services(services)
    , m_panel(panel)
    , m_unsettledSale(services.authSession().pendingWrites().entry<SaleDraft>(QStringLiteral("sale")))
{
    setObjectName(QStringLiteral("checkout_flow"));
    connect(&panel, &CartPanel::checkoutRequested, this, [this] { detach(confirmAndCheckout()); });
    // A new sale starts from an empty cart; an earlier unsettled post is not its concern.
    connect(&panel.cart(), &CartModel::changed, this, [this] {
        if (m_panel.cart().isEmpty())
            m_unsettledSale.drop();
    });
    connect(&panel, &CartPanel::stateChanged, this, &CheckoutFlow::dropMendedCheck);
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
    if (stillShown && failedCheck() == m_shownCheck)
        return;
    m_shownCheck.reset();
    if (stillShown)
        m_panel.setErrorText(std::nullopt);
}

std::optional<QuoteResult> CheckoutFlow::usableQuote() const
{
    return m_panel.quotePricesCart() ? m_panel.quote() : std::nullopt;
}

std::optional<QString> CheckoutFlow::chosenCustomerId() const
{
    return m_panel.customer() ? std::optional(m_panel.customer()->id) : std::nullopt;
}

QString CheckoutFlow::offlineTransactionId()
{
    return m_unsettledSale.keyFor(SaleDraft::queuedOffline(m_panel.selectedLocation().value_or(QString()),
                                                           m_panel.cart().lines()));
}

std::optional<QString> CheckoutFlow::failedCheck() const
{
    if (!m_panel.selectedLocation())
        return noLocationText;
    if (m_panel.splitPayment()) {
        const std::optional<Decimal> sum = m_panel.splitTenderSum();
        if (!sum)
            return invalidAmountText;
        const std::optional<QuoteResult> quote = usableQuote();
        if (!quote || *sum != quote->grandTotal)
            return splitMismatchText;
    }
    if (m_panel.anyCreditTender() && !m_panel.customer())
        return noCreditCustomerText;
    return std::nullopt;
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

QCoro::Task<> CheckoutFlow::confirmAndCheckout()
{
    QPointer<CartPanel> panel(&m_panel);
    if (m_panel.cart().isEmpty())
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

QCoro::Task<> CheckoutFlow::checkout(bool overrideCreditLimit, std::optional<QString> overrideReason)
{
    QPointer<CartPanel> panel(&m_panel);
    AppServices& services = m_services;
    CartModel& cart = m_panel.cart();
    if (cart.isEmpty())
        co_return;
    // A sale that must be queued goes to the shop signed in as its checkout began.
    const StoreTenant tenant = co_await services.localDatabase().currentTenant();
    if (!Navigator::stillOpen(panel))
        co_return;
    if (!m_panel.selectedLocation()) {
        reportFailedCheck(noLocationText);
        co_return;
    }

    const std::optional<QuoteResult> quote = usableQuote();
    const bool split = m_panel.splitPayment();
    std::vector<TenderInput> tenders;
    if (split) {
        const std::optional<Decimal> sum = m_panel.splitTenderSum();
        if (!sum) {
            reportFailedCheck(invalidAmountText);
            co_return;
        }
        if (!quote || *sum != quote->grandTotal) {
            reportFailedCheck(splitMismatchText);
            co_return;
        }
        for (const TenderRowValue& row : m_panel.tenderRows())
            tenders.push_back({row.method, *Decimal::parse(row.amountText.trimmed())});
    } else if (!quote) {
        // A stale or missing quote is never posted against; offline the server prices it later.
        if (m_panel.offline())
            co_await queueOfflineSale(tenant, offlineTransactionId(), cashTender, std::nullopt);
        co_return;
    } else {
        tenders.push_back({m_panel.tenderMethod(), quote->grandTotal});
    }

    if (m_panel.anyCreditTender() && !m_panel.customer()) {
        reportFailedCheck(noCreditCustomerText);
        co_return;
    }
    if (m_panel.offline()) {
        // Rung up offline: cash without customer, since the tile that shows the customer is hidden.
        if (split)
            m_panel.setErrorText(splitNotQueuedText);
        else
            co_await queueOfflineSale(tenant, offlineTransactionId(), cashTender, std::nullopt);
        co_return;
    }

    SaleRequest sale;
    sale.locationId = *m_panel.selectedLocation();
    sale.lines = cart.lines();
    sale.tenders = std::move(tenders);
    sale.customerId = chosenCustomerId();
    sale.overrideCreditLimit = overrideCreditLimit;
    sale.overrideReason = overrideReason;
    // Until the outcome is known the server may have booked the sale under this id, so charging
    // the same sale again repeats it rather than making a second sale; any change makes it new.
    // A post from a panel since closed may still be under way: it settles first.
    std::optional<PendingSend> sending = m_unsettledSale.send(SaleDraft::of(sale, split));
    if (!sending)
        co_return;
    sale.clientTransactionId = sending->key();
    const QString transactionId = *sale.clientTransactionId;
    const QString tenderMethod = m_panel.tenderMethod();

    m_panel.setSubmitting(true);
    m_panel.setErrorText(std::nullopt);
    const auto ends = submittingEnds(panel);

    const SentWrite<FinalizeResult> sent = co_await sendWrite(PosApi(services.apiClient()).finalizeSale(sale));
    const std::optional<ApiError>& failure = sent.refusal;

    if (sent.taken()) {
        // The server has the sale: the cart is sold even when the panel has gone.
        sending->succeeded();
        cart.clear();
        if (!Navigator::stillOpen(panel))
            co_return;
        m_panel.clearQuote();
        m_panel.setSubmitting(false);
        m_panel.clearCustomer();
        if (!sent.reply) {
            // Sold, though which invoice it became is not known: the invoice history lists it.
            showMessageBar(QStringLiteral("Sale complete"));
            co_return;
        }
        const FinalizeResult* posted = &*sent.reply;
        MessageBar done;
        done.text = QStringLiteral("Sale complete — Invoice ") + posted->invoiceNumber + QStringLiteral(" for ") +
                    money(posted->grandTotal);
        showMessageBar(std::move(done));
        co_await Navigator::pushOnRoot(new InvoiceDetailScreen(services, posted->invoiceId));
        co_return;
    }

    // Landed: what follows may send the sale again.
    sending.reset();
    if (!Navigator::stillOpen(panel))
        co_return;
    m_panel.setSubmitting(false);
    const QString& code = failure->code();
    if (code == QLatin1String("CREDIT_LIMIT_EXCEEDED")) {
        m_unsettledSale.drop();
        co_await promptCreditOverride(failure->message());
    } else if (code == QLatin1String("NETWORK_ERROR")) {
        m_panel.setOffline(true);
        if (split) {
            // The outbox holds one tender per sale: queuing the rows as one cash tender would
            // book the sale wrongly. The cashier charges it again, offline as a cash sale.
            m_panel.clearQuote();
            m_panel.setErrorText(splitNotQueuedText);
        } else {
            co_await queueOfflineSale(tenant, transactionId, tenderMethod, sale.customerId);
        }
    } else {
        // A refusal is final. A server failure, retryable or not, may answer a resend of a post
        // the server booked (the HTTP layer resends one whose connection dropped): the id stays.
        if (failure->statusCode() >= 400 && failure->statusCode() < 500)
            m_unsettledSale.drop();
        m_panel.setErrorText(failure->message());
    }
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

QCoro::Task<> CheckoutFlow::queueOfflineSale(StoreTenant tenant, QString clientTransactionId, QString tenderMethod,
                                             std::optional<QString> customerId)
{
    QPointer<CartPanel> panel(&m_panel);
    CartModel& cart = m_panel.cart();
    LocalDatabase& database = m_services.localDatabase();
    OutboxEvents& outbox = m_services.outboxEvents();

    m_panel.setSubmitting(true);
    m_panel.setErrorText(std::nullopt);
    const auto ends = submittingEnds(panel);

    Json payload = Json::object();
    payload["client_transaction_id"] = toStd(clientTransactionId);
    payload["location_id"] = m_panel.selectedLocation() ? Json(toStd(*m_panel.selectedLocation())) : Json();
    payload["tender_method"] = toStd(tenderMethod);
    payload["customer_id"] = customerId && !customerId->isEmpty() ? Json(toStd(*customerId)) : Json();
    payload["lines"] = saleLinesJson(cart.lines());
    std::optional<QString> notSaved;
    try {
        co_await database.enqueueInvoice(tenant, clientTransactionId, QString::fromUtf8(toJsonBytes(payload)));
    } catch (const std::exception& failure) {
        // A full disk or a read-only store: the sale is not queued, and saying so is all that
        // keeps it from being lost. The cart and the id of its unsettled post stay.
        notSaved = QString::fromUtf8(failure.what());
    }
    if (notSaved) {
        qWarning().noquote() << QStringLiteral("An offline sale could not be queued: ") + *notSaved;
        if (Navigator::stillOpen(panel))
            m_panel.setErrorText(notQueuedText);
        co_return;
    }
    // Queued now: no later checkout of this cart may repeat the id.
    m_unsettledSale.drop();
    outbox.notifyChanged();

    // The cart is queued even when the panel has gone; leaving it filled invites a second sale.
    const bool open = Navigator::stillOpen(panel);
    const std::optional<Decimal> estimate = open ? m_panel.estimatedOfflineTotal() : std::nullopt;
    cart.clear();
    if (!open)
        co_return;
    m_panel.setSubmitting(false);
    m_panel.clearQuote();
    m_panel.clearCustomer();
    co_await showOfflineSaleQueued(&m_panel, estimate);
}

}  // namespace trovel

/*
 * Asks the server for the cart's price and turns the answer into the state the panel draws: a
 * quote, a failure text or offline mode. A cart change raises m_cartRevision and restarts the
 * timer, which runs refresh(). Two numbers keep overlapping work apart: m_latestRequest tells
 * which reply may still write, and m_quoteRevision which state of the cart the quote answers. In
 * refresh(), failureChanged() goes out before changed(), so the message is settled by the time
 * listeners redraw.
 */
#include "features/pos/cart_quote.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/json/read_error.h"
#include "core/ui/navigator.h"
#include "core/ui/route_timer.h"
#include "shared/sales/cart_model.h"
#include "shared/sales/pos_api.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace trovel {

namespace {

constexpr int quoteDelayMs = 250;

// Leads what a quote reply that cannot be read broke.
const QString unreadableQuoteText = QStringLiteral("The server's price for this cart could not be read: ");

bool isQuoteNetworkError(const ApiError& error) { return error.code() == QLatin1String("NETWORK_ERROR"); }

}  // namespace

CartQuote::CartQuote(ApiClient& api, CartModel& cart, QWidget* owner)
    : QObject(owner), m_api(api), m_cart(cart), m_owner(owner)
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("quote_timer"));
    runWhileOpen(m_timer, owner, quoteDelayMs, [this] { detach(refresh()); });
    connect(&m_cart, &CartModel::changed, this, [this] {
        ++m_cartRevision;
        // Restarting drops the pending refresh: a burst of changes asks for one quote.
        m_timer->start();
    });
}

std::optional<Decimal> CartQuote::estimatedOfflineTotal() const { return estimatedTotalOf(m_cart.lines()); }

QString CartQuote::totalText() const
{
    // Tested first, because m_quote still holds the previous quote while a new one is asked for.
    if (m_quoting)
        return QStringLiteral("Calculating…");
    if (m_quote)
        return QStringLiteral("Total: ") + money(m_quote->grandTotal);
    if (const std::optional<Decimal> estimate = m_offline ? estimatedOfflineTotal() : std::nullopt)
        return QStringLiteral("Estimated: ") + money(estimate);
    return QStringLiteral("Total: —");
}

QString CartQuote::taxText() const
{
    return m_quote && m_quote->taxTotal.sign() > 0
               ? QStringLiteral("Includes ") + money(m_quote->taxTotal) + QStringLiteral(" GST tax")
               : QString();
}

void CartQuote::setOffline(bool offline)
{
    // wentOffline() goes out before changed(), so the tender has already adapted when the panel
    // redraws.
    m_offline = offline;
    if (offline)
        Q_EMIT wentOffline();
    Q_EMIT changed();
}

void CartQuote::clear()
{
    m_quote.reset();
    Q_EMIT changed();
}

bool CartQuote::isLatest(std::uint64_t request) const
{
    return Navigator::stillOpen(m_owner) && m_latestRequest == request;
}

QCoro::Task<> CartQuote::refresh()
{
    // The object may be gone once the co_await resumes, so self is tested before a member is read.
    QPointer<CartQuote> self(this);
    // A newer request retires every one still running.
    const std::uint64_t request = ++m_latestRequest;
    m_failureText.reset();
    // An empty cart is answered here without the server; the raised request number already makes
    // replies still under way stale.
    if (m_cart.isEmpty()) {
        m_quote.reset();
        m_quoting = false;
        Q_EMIT failureChanged();
        Q_EMIT changed();
        co_return;
    }
    const std::uint64_t revision = m_cartRevision;
    m_quoting = true;
    Q_EMIT failureChanged();
    Q_EMIT changed();
    // Whatever ends the latest request ends quoting.
    const auto quotingEnds = qScopeGuard([self, request] {
        if (self && self->isLatest(request) && self->m_quoting) {
            self->m_quoting = false;
            Q_EMIT self->changed();
        }
    });

    std::optional<ApiError> failure;
    std::optional<QString> unreadable;
    try {
        QuoteResult quote = co_await PosApi(m_api).quote(m_cart.lines());
        if (!self || !isLatest(request))
            co_return;
        m_quote = std::move(quote);
        // This is the revision from before the request: if it was asked at 4 and the cart moved to
        // 5 meanwhile, the quote is marked 4 and can be told from one for the present cart.
        m_quoteRevision = revision;
        m_offline = false;
        m_quoting = false;
        Q_EMIT changed();
        co_return;
    } catch (const ApiError& error) {
        failure = error;
    } catch (const ReadError& error) {
        unreadable = QString::fromUtf8(error.what());
    }
    if (!self || !isLatest(request))
        co_return;
    // No quote is shown after a failure: the one there was priced another cart.
    m_quote.reset();
    m_quoting = false;
    // One of the two is set here; unreadable is tested first, so failure is dereferenced just when
    // it holds an error.
    const bool unreachable = !unreadable && isQuoteNetworkError(*failure);
    if (unreadable)
        m_failureText = unreadableQuoteText + *unreadable;
    else if (!unreachable)
        m_failureText = failure->message();
    m_offline = unreachable;
    Q_EMIT failureChanged();
    if (m_offline)
        Q_EMIT wentOffline();
    Q_EMIT changed();
}

}  // namespace trovel

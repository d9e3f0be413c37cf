#pragma once

#include "core/decimal.h"
#include "shared/sales/quote_result.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class QTimer;
class QWidget;

namespace trovel {

class ApiClient;
class CartModel;

// The server's price for the cart: asked for 250 ms after the last change of the cart, applied
// only from the reply to the latest request, and kept with the cart revision it priced. A request
// that meets a network failure puts the counter offline until a quote comes back.
class CartQuote : public QObject {
    Q_OBJECT
public:
    // Asks only while owner's route is open; owner is the parent.
    CartQuote(ApiClient& api, CartModel& cart, QWidget* owner);

    const std::optional<QuoteResult>& quote() const { return m_quote; }
    bool quoting() const { return m_quoting; }
    bool offline() const { return m_offline; }
    // Why the latest request failed, when the server refused it or its reply could not be read.
    const std::optional<QString>& failureText() const { return m_failureText; }
    // True when there is a quote and it answers the cart as it is now: no change of the cart
    // since the quote was asked for.
    bool pricesCart() const { return m_quote && m_quoteRevision == m_cartRevision; }
    std::optional<Decimal> estimatedOfflineTotal() const;
    // The total bar's lines: the total (or the offline estimate) and the tax it includes.
    QString totalText() const;
    QString taxText() const;

    // Asks for a price of the cart now.
    QCoro::Task<> refresh();
    void setOffline(bool offline);
    void clear();

Q_SIGNALS:
    void changed();
    // A request began or failed, so failureText() is what the message line shows now, if
    // anything. Always followed by changed().
    void failureChanged();
    // Offline was set, by a request or from outside, even when it already was. Always followed
    // by changed().
    void wentOffline();

private:
    bool isLatest(std::uint64_t request) const;

    ApiClient& m_api;
    CartModel& m_cart;
    QWidget* m_owner;
    QTimer* m_timer;

    std::optional<QuoteResult> m_quote;
    bool m_quoting = false;
    bool m_offline = false;
    std::optional<QString> m_failureText;

    // Every cart change counts one revision; a quote is kept with the revision it priced, and
    // only the reply to the latest request is applied.
    std::uint64_t m_cartRevision = 0;
    std::uint64_t m_quoteRevision = 0;
    std::uint64_t m_latestRequest = 0;
};

}  // namespace trovel

#pragma once

#include "core/decimal.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace trovel::soak {

// A tender as it was charged. A single tender has no amount of its own: it pays the server's
// total.
struct ChargedTender {
    QString method;
    std::optional<Decimal> amount;
};

// A sale as it was charged, written down when it was charged: what the server must hold for it.
struct SaleCharge {
    QString locationId;
    std::vector<std::pair<QString, Decimal>> lines;  // product id and quantity, in cart order
    std::optional<QString> customerId;
    std::vector<ChargedTender> tenders;
    std::optional<QString> overrideReason;
};

// One sale of the day, with the client transaction ids it went out under, taken as they went
// out: the ids its posts carried and the id of its outbox row.
struct SaleRecord {
    int number = 0;
    bool atCounter = false;  // rung up through the counter's cart panel and checkout
    SaleCharge charge;
    QStringList ids;
    // Booked once, or (a sale given up before the server had it) not at all.
    bool meant = true;
    // Lines no other sale has: its invoice is found by its content as well as by its ids.
    bool ownLines = false;
    // The invoice the checkout opened for it, when it opened one.
    std::optional<QString> shownInvoiceId;
    // How it went, for a finding about it: its path and what each press of the checkout came to.
    QStringList steps;

    void addId(const QString& id)
    {
        if (!ids.contains(id))
            ids << id;
    }
};

}  // namespace trovel::soak

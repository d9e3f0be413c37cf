#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "core/local/local_database.h"
#include "shared/sales/sale_body.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <map>
#include <optional>

namespace trovel {

// A charged sale the outbox could not take (a full disk, a store that became read-only): its body
// and client transaction id, which charging it again repeats, and what the counter says of it.
struct UnsavedSale {
    SaleBody body;
    QString summary;  // "2 item(s), CASH ₹500.00 + UPI ₹680.00, for Ravi Kumar"
    std::optional<Decimal> estimatedTotal;  // for the offline sale dialog once it is queued

    Json toJson() const;
    static UnsavedSale fromJson(const Json& object);
};

// The unsaved sale of each shop, at most one: while it waits no other sale is charged, until it
// is charged again or given up on purpose. Each is also kept in the local store's place for it,
// so that it outlives the program (a sign-out, a close, a crash) and the next start of its shop
// finds it again. Nothing here drops one but settle().
class UnsavedSales : public QObject {
    Q_OBJECT
public:
    explicit UnsavedSales(LocalDatabase& store, QObject* parent = nullptr);

    // The shop's unsaved sale, read from the store the first time the shop is asked for.
    QCoro::Task<std::optional<UnsavedSale>> of(StoreTenant tenant);
    // Holds the sale for the shop, in place of any other, and keeps it in the store. False when
    // the store could not keep it, so it lives only as long as the program.
    QCoro::Task<bool> hold(StoreTenant tenant, UnsavedSale sale);
    // Tries again to keep the shop's sale in the store; true once it is kept there, or when the
    // shop has none.
    QCoro::Task<bool> keep(StoreTenant tenant);
    // The shop's unsaved sale, when it is the one with the id, was posted, queued, refused, or
    // given up on purpose.
    QCoro::Task<> settle(StoreTenant tenant, QString clientTransactionId);

    // Whether any shop's unsaved sale is held now.
    bool anyHeld() const;

Q_SIGNALS:
    void changed();

private:
    struct Held {
        std::optional<UnsavedSale> sale;
        bool kept = false;
    };
    QCoro::Task<Held*> loaded(StoreTenant tenant);

    LocalDatabase& m_store;
    std::map<QString, Held> m_held;  // by tenant, once read
};

}  // namespace trovel

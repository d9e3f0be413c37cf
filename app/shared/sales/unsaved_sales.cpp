/*
 * Holds an unsaved sale per tenant in a map and mirrors it as JSON text in the local store. of(),
 * keep() and settle() start from loaded(), which fills the map entry from the store; hold()
 * overwrites the entry at once and then writes it through keep(). A held sale whose kept flag is
 * false still has to be written. Other calls can run while a store call is suspended, so the entry
 * is looked up again before that flag is set.
 */
#include "shared/sales/unsaved_sales.h"

#include "core/json/json_read.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <utility>

namespace trovel {

Json UnsavedSale::toJson() const
{
    Json object = Json::object();
    object["sale"] = body.toJson();
    object["summary"] = toStd(summary);
    object["estimated_total"] = estimatedTotal ? Json(toStd(estimatedTotal->toPlainString())) : Json();
    return object;
}

UnsavedSale UnsavedSale::fromJson(const Json& object)
{
    return {SaleBody::fromJson(requireObject(object, "sale")), requireString(object, "summary"),
            optionalDecimal(object, "estimated_total")};
}

UnsavedSales::UnsavedSales(LocalDatabase& store, QObject* parent) : QObject(parent), m_store(store) {}

// Returns a pointer into m_held that stays valid across suspensions: std::map does not move its
// entries on insert, and nothing here erases one. A copy that cannot be read is logged and counts
// as no sale, rather than failing the caller.
QCoro::Task<UnsavedSales::Held*> UnsavedSales::loaded(StoreTenant tenant)
{
    if (const auto found = m_held.find(tenant.id); found != m_held.end())
        co_return &found->second;
    std::optional<UnsavedSale> sale;
    try {
        if (const std::optional<QString> saved = co_await m_store.unsavedSale(tenant))
            sale = UnsavedSale::fromJson(Json::parse(toStd(*saved)));
    } catch (const std::exception& failure) {
        qWarning().noquote() << "An unsaved sale kept on this computer cannot be read:" << failure.what();
    }
    // Read meanwhile by another call, or held by a checkout: that one stands.
    const auto [entry, added] = m_held.try_emplace(tenant.id, Held{std::move(sale), true});
    if (added && entry->second.sale)
        Q_EMIT changed();
    co_return &entry->second;
}

QCoro::Task<std::optional<UnsavedSale>> UnsavedSales::of(StoreTenant tenant)
{
    const Held* held = co_await loaded(std::move(tenant));
    co_return held->sale;
}

QCoro::Task<bool> UnsavedSales::hold(StoreTenant tenant, UnsavedSale sale)
{
    Held& held = m_held[tenant.id];
    // Set before the first suspension, so a call arriving during the write already sees this sale,
    // and a slower first read in loaded() cannot replace it.
    held = Held{std::move(sale), false};
    Q_EMIT changed();
    co_return co_await keep(std::move(tenant));
}

QCoro::Task<bool> UnsavedSales::keep(StoreTenant tenant)
{
    Held* held = co_await loaded(tenant);
    if (!held->sale || held->kept)
        co_return true;
    const QString text = QString::fromUtf8(toJsonBytes(held->sale->toJson()));
    try {
        co_await m_store.keepUnsavedSale(tenant, text);
    } catch (const std::exception& failure) {
        qWarning().noquote() << "An unsaved sale could not be kept on this computer:" << failure.what();
        co_return false;
    }
    // Settled or replaced meanwhile: the store holds what was written, and the next call mends it.
    held = &m_held[tenant.id];
    // If sale A was being written while hold() put B in its place, the texts differ: kept becomes
    // false and the caller gets false, so the next keep() writes B.
    const bool stillThat = held->sale && QString::fromUtf8(toJsonBytes(held->sale->toJson())) == text;
    held->kept = stillThat;
    co_return stillThat;
}

QCoro::Task<> UnsavedSales::settle(StoreTenant tenant, QString clientTransactionId)
{
    // A different id means another sale now waits, and it is left alone. Otherwise memory is
    // cleared before the store, so a failed store write does not bring the sale back in this run.
    Held* held = co_await loaded(tenant);
    if (!held->sale || held->sale->body.clientTransactionId != clientTransactionId)
        co_return;
    *held = Held{std::nullopt, false};
    Q_EMIT changed();
    try {
        co_await m_store.keepUnsavedSale(tenant, std::nullopt);
        held = &m_held[tenant.id];
        if (!held->sale)
            held->kept = true;
    } catch (const std::exception& failure) {
        // The next start offers it again, and giving it up then settles it.
        qWarning().noquote() << "A settled sale is still kept on this computer:" << failure.what();
    }
}

bool UnsavedSales::anyHeld() const
{
    return std::any_of(m_held.begin(), m_held.end(), [](const auto& entry) { return entry.second.sale.has_value(); });
}

}  // namespace trovel

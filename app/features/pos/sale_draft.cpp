/*
 * Takes comparable snapshots of a charge, either from a sale request or from a sale being queued
 * offline. Both copy the lines by value, so a later change to the cart cannot alter a draft
 * already taken.
 */
#include "features/pos/sale_draft.h"

#include "features/pos/tender_input.h"

namespace trovel {

namespace {

// The quantities as they are now: the cart's lines are shared and change with the cart.
std::vector<std::pair<QString, Decimal>> linesOf(const CartLines& lines)
{
    std::vector<std::pair<QString, Decimal>> copied;
    copied.reserve(lines.size());
    for (const auto& line : lines)
        copied.emplace_back(line->product.id, line->quantity);
    return copied;
}

}  // namespace

// Amounts are kept only for split tenders; otherwise the tender counts by its method alone, and a
// different amount does not make a different charge.
SaleDraft SaleDraft::of(const SaleRequest& sale, bool split)
{
    SaleDraft draft;
    draft.locationId = sale.locationId;
    draft.lines = linesOf(sale.lines);
    draft.customerId = sale.customerId;
    for (const TenderInput& tender : sale.tenders)
        draft.tenders.emplace_back(tender.method, split ? std::optional(tender.amount) : std::nullopt);
    return draft;
}

// Gives the same draft as an unsplit cash sale of these lines at this location without a customer,
// so the two compare equal.
SaleDraft SaleDraft::queuedOffline(const QString& locationId, const CartLines& lines)
{
    SaleDraft draft;
    draft.locationId = locationId;
    draft.lines = linesOf(lines);
    draft.tenders.emplace_back(QString::fromLatin1(TenderInput::cash), std::nullopt);
    return draft;
}

}  // namespace trovel

/*
 * Builds a fixed list of five goods-in notes for the demo shop, dated back from the time passed
 * in.
 */
#include "goods_in_data.h"

namespace trovel::demo {

// The list runs by note number and not by date: GRN-0004 is 12 days old while GRN-0003 is 6.
std::vector<DemoGrn> seededGrns(const QDateTime& now)
{
    // Quantity and cost stay as text. Their product is the line's value, 15 at 800 making 12000
    // for GRN-0000, so changing either moves the note's value away from the supplier's ledger
    // credit.
    const auto line = [](const char* product, const char* batch, const char* qty, const char* uom, const char* cost) {
        return DemoGrnLine{product, batch, std::nullopt, std::nullopt, qty, uom, cost, "ACCEPTED"};
    };
    // Each note's value is the credit of its supplier's ledger entry.
    return {
        {"grn-seed-0", "GRN-0000", "sup-salem-bran", "SBT/884", "", "loc-godown", "", "", now.addDays(-90),
         {line("prod-bran-40", "WB-2409", "15", "uom-bag", "800")}},
        {"grn-seed-1", "GRN-0001", "sup-erode-mills", "EFM/INV/2231", "TN 33 AB 4521", "loc-godown", "4985.5", "",
         now.addDays(-40), {line("prod-cattle-50", "CF-2411", "100", "uom-bag", "850")}},
        {"grn-seed-2", "GRN-0002", "sup-kongu-agro", "", "", "loc-godown", "", "", now.addDays(-20),
         {line("prod-groundnut-cake", "GNC-1201", "300", "uom-kg", "62")}},
        {"grn-seed-3", "GRN-0003", "sup-erode-mills", "EFM/INV/2307", "", "loc-godown", "", "", now.addDays(-6),
         {line("prod-layer-50", "PL-2412", "50", "uom-bag", "850")}},
        {"grn-seed-4", "GRN-0004", "sup-tamil-minerals", "TNP/77", "", "loc-shop", "", "", now.addDays(-12),
         {line("prod-mineral-1", "MM-2410", "40", "uom-pack", "245")}},
    };
}

}  // namespace trovel::demo

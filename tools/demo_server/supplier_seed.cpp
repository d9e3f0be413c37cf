/*
 * Builds a fixed list of five suppliers with their ledgers written out in full. Entry times are
 * counted back from the caller's now, so the ledgers look recent whenever the list is made, and
 * each ledger runs from oldest to newest.
 */
#include "demo_data.h"

namespace trovel::demo {

// Balances, as credits less debits, differ on purpose: Erode is owed 85000 + 42500 - 50000 =
// 77500, Tamil Nadu Minerals 9800 - 2500 = 7300 from its one netted entry, Kongu and Salem come to
// zero, and Coimbatore has no entries. Entry ids run on across suppliers, sle-1 to sle-8.
std::vector<DemoSupplier> seededSuppliers(const QDateTime& now)
{
    // Credits are goods receipts, debits payments; one entry carries both (a receipt netted
    // against an advance).
    return {
        {"sup-erode-mills", "SUP-0001", "Erode Feed Mills Pvt Ltd", "Erode Mills", "33AACCE1234F1Z2", "+919842100001",
         "accounts@erodemills.example", 30, true,
         {{"sle-1", now.addDays(-40), "GRN", "grn-seed-1", "0.00", "85000.00", "GRN-0001 · Cattle feed pellets"},
          {"sle-2", now.addDays(-25), "PAYMENT", "", "50000.00", "0.00", "Payment · Bank Transfer · UTR 4411"},
          {"sle-3", now.addDays(-6), "GRN", "grn-seed-3", "0.00", "42500.00", "GRN-0003 · Layer mash"}}},
        {"sup-kongu-agro", "SUP-0002", "Kongu Agro Products", "", "33AAFFK5678G1Z9", "+919443200002", "", 15, true,
         {{"sle-4", now.addDays(-20), "GRN", "grn-seed-2", "0.00", "18600.00", "GRN-0002 · Oil cakes"},
          {"sle-5", now.addDays(-2), "PAYMENT", "", "18600.00", "0.00", "Payment · Cash"}}},
        {"sup-tamil-minerals", "SUP-0003", "Tamil Nadu Minerals & Premix", "TN Premix", "", "+919600300003",
         "sales@tnpremix.example", 45, true,
         {{"sle-6", now.addDays(-12), "GRN", "grn-seed-4", "2500.00", "9800.00", "GRN-0004 less advance paid"}}},
        {"sup-coimbatore-aqua", "SUP-0004", "Coimbatore Aqua Feeds", "", "", "", "", 0, true, {}},
        {"sup-salem-bran", "SUP-0005", "Salem Bran Traders", "", "33AAGFS9012H1Z4", "+919865400005", "", 7, false,
         {{"sle-7", now.addDays(-90), "GRN", "grn-seed-0", "0.00", "12000.00", "GRN-0000 · Wheat bran"},
          {"sle-8", now.addDays(-60), "PAYMENT", "", "12000.00", "0.00", "Payment · Bank Transfer"}}},
    };
}

}  // namespace trovel::demo

/*
 * Builds the data a demo server starts with: one shop written out in detail, further shops, the
 * plans, the console's admins and its logs. seededDemoData reads the clock once and passes that
 * moment on, so dates are offsets from now and stay recent whenever the server starts. The
 * detailed shop is filled in order, because later steps read what earlier ones set, such as the
 * tenant's name, the list sizes and the next invoice number. Records refer to each other by text
 * ids, so a renamed id must be changed wherever it appears.
 */
#include "demo_data.h"

namespace trovel::demo {

namespace {

// A small teal PNG: the shop's logo on its documents.
const char* const logoDataUri = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAADAAAAAwCAIAAADYYG7QAAAAu0lEQVR42u3Z0Q2AMAgE0FvAvR3AfXUBSyhQeijGT0NetFKguMkufAd0XKdw54Fkh1+GdRQbC6spsyykaZQmpFGULORrZBO2aARTBVCOZmRCeN5zRjCCArOXBApPu4aA06AVe987KGrFOE0TIE/5EQ9yfgh9fBhej+2XVj5cExSV9xrUoAZ1HhqD6LaOepvrhvKDrkBjLGHpinzGNoiuUezevug4hnFgxTjSIx16Mo6FSQfnpEcLvzsNegCSfLNgJ7aGZgAAAABJRU5ErkJggg==";

// The codes must match the text the routes ask for: the device routes require "device.manage",
// which the owner alone holds among this shop's roles. The list is filled during static
// initialisation, so code that runs before main in another file could still find it empty.
const QStringList everyPermission{
    "cash.eod_close", "contra.approve",  "credit.configure", "device.manage", "grn.post",
    "pos.sell",       "product.manage",  "report.view",      "return.create", "stock.count",
    "supplier.manage", "tenant.admin",   "user.manage",
};

DemoShop sriMuruganFeeds(const QDateTime& now)
{
    DemoShop shop;
    shop.tenant = {"tenant-sri-murugan", "Sri Murugan Feeds", "33ABCPM1234C1Z5", "Erode",
                   {"Sri Murugan Feeds", "Cattle, Poultry & Aqua Feeds · Erode"}};
    shop.roles = {
        {"role-owner", "Owner", "Every permission of the shop", true, everyPermission},
        {"role-cashier", "Cashier", "Bills sales at the counter", true, {"pos.sell"}},
        {"role-store", "Store Keeper", "Goods in, stock counts & the catalogue", true,
         {"grn.post", "stock.count", "product.manage", "supplier.manage"}},
        {"role-accounts", "Accounts & Reports", "", false, {"report.view", "cash.eod_close"}},
    };
    // Covers several account states: three ACTIVE users, one INACTIVE and one PENDING_ACTIVATION,
    // the last with no role at all. The role ids must match those in shop.roles above.
    shop.users = {
        {"user-owner", "owner", "Owner@123", "Senthil Murugan", {"role-owner"}, "ACTIVE", "+919842000001",
         "owner@srimuruganfeeds.example", now.addDays(-1)},
        {"user-cashier", "cashier", "Cashier@123", "Priya Ramesh", {"role-cashier"}, "ACTIVE", "+919842000002", ""},
        {"user-store", "storekeeper", "Store@123", "Karthik Selvam", {"role-store"}, "ACTIVE", "", "",
         now.addDays(-3)},
        {"user-former", "former", "Former@123", "Ramesh Babu", {"role-cashier"}, "INACTIVE", "", "",
         now.addDays(-90)},
        {"user-trainee", "trainee", "Trainee@123", "Anitha Kumar", {}, "PENDING_ACTIVATION", "", ""},
    };
    shop.nextUserNumber = 1;
    // Prices are decimal text with two places, and the first of the two is the higher in every
    // row. The second of the three flags is true just for the loose goods in uom-kg, such as
    // prod-maize at 32.00 and 30.00; prod-bran-40 alone has the third flag false.
    shop.products = {
        {"prod-cattle-50", "CF-50", "Cattle Feed Pellets 50 kg", "மாட்டுத் தீவனம் 50 கிலோ", "uom-bag", "tax-exempt",
         "1650.00", "1580.00", true, false, true, "cat-cattle", "23099010", "BAG", "20"},
        {"prod-layer-50", "PL-50", "Poultry Layer Mash 50 kg", "முட்டைக்கோழித் தீவனம் 50 கிலோ", "uom-bag",
         "tax-exempt", "2100.00", "2040.00", true, false, true, "cat-poultry", "23099020", "BAG", "15"},
        {"prod-fish-25", "FF-25", "Floating Fish Feed 25 kg", "மீன் தீவனம் 25 கிலோ", "uom-bag", "tax-exempt",
         "1450.00", "1399.50", true, false, true, "cat-aqua", "23099031", "BAG", "15"},
        {"prod-cotton-cake", "CSC-KG", "Cotton Seed Cake (loose)", "பருத்திக் கொட்டைப் புண்ணாக்கு", "uom-kg",
         "tax-exempt", "48.00", "45.00", false, true, true, "cat-oilcake", "23061090", "KG", "100"},
        {"prod-mineral-1", "MM-1", "Mineral Mixture 1 kg", "தாது உப்புக் கலவை 1 கிலோ", "uom-pack", "tax-gst-5",
         "180.00", "165.00", false, false, true, "cat-supplements", "23099090", "PACK", "20"},
        {"prod-calcium-5l", "CAL-5L", "Calcium Supplement 5 L", "கால்சியம் டானிக் 5 லிட்டர்", "uom-can",
         "tax-gst-18", "950.00", "899.00", true, false, true, "cat-supplements", "23099090", "CAN", "5"},
        {"prod-bran-40", "WB-40", "Wheat Bran 40 kg", "கோதுமைத் தவிடு 40 கிலோ", "uom-bag", "tax-exempt", "1120.00",
         "1080.00", false, false, false, "cat-grains", "23023000", "BAG", "10"},
        {"prod-goat-25", "GF-25", "Goat Feed Pellets 25 kg", "ஆட்டுத் தீவனம் 25 கிலோ", "uom-bag", "tax-exempt",
         "980.00", "940.00", true, false, true, "cat-goat", "23099010", "BAG", "10"},
        {"prod-broiler-50", "BS-50", "Broiler Starter Crumbs 50 kg", "கறிக்கோழி ஆரம்பத் தீவனம் 50 கிலோ", "uom-bag",
         "tax-exempt", "2450.00", "2380.00", true, false, true, "cat-poultry", "23099020", "BAG", "8"},
        {"prod-groundnut-cake", "GNC-KG", "Groundnut Oil Cake (loose)", "கடலைப் புண்ணாக்கு", "uom-kg", "tax-gst-5",
         "62.00", "58.00", false, true, true, "cat-oilcake", "23050000", "KG", "200"},
        {"prod-maize", "MZ-KG", "Crushed Maize (loose)", "உடைத்த மக்காச்சோளம்", "uom-kg", "tax-exempt", "32.00",
         "30.00", false, true, true, "cat-grains", "11042300", "KG", "300"},
        {"prod-liver-tonic", "LT-1L", "Liver Tonic 1 L", "கல்லீரல் டானிக் 1 லிட்டர்", "uom-bottle", "tax-gst-12",
         "420.00", "395.00", true, false, true, "cat-supplements", "23099090", "BTL", "6"},
        {"prod-salt-lick", "SL-2", "Mineral Salt Lick Block 2 kg", "தாது உப்புக் கட்டி 2 கிலோ", "uom-pack",
         "tax-gst-5", "150.00", "140.00", false, false, true, "cat-supplements", "23099090", "PACK", "10"},
        {"prod-vitamin-premix", "VP-500", "Vitamin AD3E Premix 500 g", "வைட்டமின் கலவை 500 கிராம்", "uom-pack",
         "tax-gst-18", "260.00", "240.00", true, false, true, "cat-additives", "23099090", "PACK", "10"},
        {"prod-toxin-binder", "TB-1", "Toxin Binder 1 kg", "நச்சு நீக்கி 1 கிலோ", "uom-pack", "tax-gst-18", "540.00",
         "510.00", true, false, true, "cat-additives", "38249900", "PACK", "5"},
        {"prod-yeast", "YC-1", "Live Yeast Culture 1 kg", "உயிர் ஈஸ்ட் கலவை 1 கிலோ", "uom-pack", "tax-gst-18",
         "690.00", "650.00", true, false, true, "cat-additives", "21022000", "PACK", "4"},
    };
    seedCatalogue(shop);
    // Passes the date in local time, not UTC: at 20:00 UTC on 5 March a machine at UTC+05:30
    // already has 6 March.
    seedStock(shop, now.toLocalTime().date());
    seedInvoiceArchive(shop, now);
    // Each balance is what its ledger adds up to.
    shop.customers = {
        {"cust-murugesan", "Murugesan Dairy Farm", "முருகேசன் பால் பண்ணை", "+919842012345", "50000.00", "12450.00",
         "CUST-0001", "FARMER", "+919842012345", "", "", true,
         {{"le-1", now.addDays(-30), "INVOICE", "", "15000.00", "0.00", "Invoice SMF/2025-26/00001"},
          {"le-2", now.addDays(-10), "RECEIPT", "rcpt-seed-1", "0.00", "2550.00", "Cash received"}}},
        {"cust-lakshmi", "Lakshmi Poultry", "லட்சுமி கோழிப் பண்ணை", "+919443056789", "100000.00", "2000.00",
         "CUST-0002", "WHOLESALE_DEALER", "", "accounts@lakshmipoultry.example", "33AAKFL4321M1Z8", true,
         {{"le-3", now.addDays(-21), "INVOICE", "", "45000.00", "0.00", "Invoice SMF/2025-26/00002"},
          {"le-4", now.addDays(-7), "RECEIPT", "rcpt-seed-2", "0.00", "45000.00", "Bank transfer"},
          {"le-7", now.addDays(-5), "INVOICE", "", "6000.00", "2500.00", "Invoice SMF/2025-26/00003, part paid"},
          {"le-8", now.addDays(-2), "CONTRA", "", "0.00", "1500.00", "Contra buy-back: egg trays"}}},
        // No credit limit, yet an old balance: over the limit.
        {"cust-ravi", "Ravi Kumar", "ரவி குமார்", "+919790011223", "0.00", "1250.00", "CUST-0003", "FARMER", "", "",
         "", true, {{"le-9", now.addDays(-60), "OPENING", "", "1250.00", "0.00", "Opening balance"}}},
        {"cust-selvi", "Selvi Milk Society", "செல்வி பால் உற்பத்தியாளர் சங்கம்", "+919600044556", "25000.00",
         "23800.00", "CUST-0004", "AAVIN_SUBCONTRACTOR", "+919600044556", "", "", true,
         {{"le-5", now.addDays(-45), "OPENING", "", "20000.00", "0.00", "Opening balance"},
          {"le-6", now.addDays(-3), "INVOICE", "", "3800.00", "0.00", "Invoice SMF/2025-26/00003"}}},
        {"cust-kannan", "Kannan Traders", "கண்ணன் டிரேடர்ஸ்", "+919865077889", "10000.00", "0.00", "CUST-0005",
         "RETAILER", "", "", "", false, {}},
    };
    shop.nextCustomerNumber = 6;
    // Ledger lines share one run of ids across all customers, le-1 to le-9, so 10 is the first
    // free number.
    shop.nextLedgerNumber = 10;
    // Each payment has its RECEIPT line in a customer's ledger with the same id, amount and time:
    // rcpt-seed-1 is the 2550.00 that brings 15000.00 down to 12450.00. Change both together, or
    // the balance no longer agrees with the payment.
    shop.payments = {
        {"rcpt-seed-1", "cust-murugesan", "2550.00", "CASH", "", now.addDays(-10), "Priya Ramesh", "seed-key-1"},
        {"rcpt-seed-2", "cust-lakshmi", "45000.00", "BANK", "NEFT UTR 5521", now.addDays(-7), "", "seed-key-2"},
    };
    shop.nextPaymentNumber = 3;
    // Name, GSTIN and city are read from the tenant, but the street, postcode and phone are typed
    // here and again for the tenant further down, so an edit must touch both. The state is written
    // in two ways: 33, which also begins the GSTIN, and TN on the tenant.
    shop.storeProfile = {"Sri Murugan Feeds & Agencies", shop.tenant.name, shop.tenant.gstin, "12421008000123",
                         "+91 424 2251234", "billing@srimuruganfeeds.example", "14, Perundurai Road",
                         "Near Thindal Bus Stop", shop.tenant.city, "Erode", "33", "638012", "SMF", "",
                         "Thank you for your business! Goods once sold are taken back only with this bill.",
                         logoDataUri};
    shop.locations = {
        {"loc-shop", "Main Shop, Perundurai Road", "MAIN", "SHOP"},
        {"loc-godown", "Godown, Chithode", "GDN", "GODOWN"},
        {"loc-transit", "Goods in Transit", "TRN", "TRANSIT", false},
        // A type outside the usual five; inactive, so the counter's choice stays as it was.
        {"loc-cold", "Cold Room (medicines)", "COLD", "COLD_STORE", false},
    };
    shop.auditLog = seededAuditLog(now);
    // Counted from the log's size, so this must follow the line that fills it: with 12 entries the
    // next number is 13.
    shop.nextAuditNumber = int(shop.auditLog.size()) + 1;
    shop.suppliers = seededSuppliers(now);
    shop.goodsIn.grns = seededGrns(now);
    shop.nextSupplierNumber = int(shop.suppliers.size()) + 1;
    // The seeded ledgers mention three earlier invoices, kept only as ledger lines.
    shop.nextInvoiceNumber = 4;
    // Needs the invoice counter already set, as the books are built with 4 as the next number.
    shop.books = seededBooks(now, shop.nextInvoiceNumber);
    // Two working devices and a REVOKED one with its reason. Revoking dev-3 again is answered with
    // a 409, while registering its UUID with a live pairing code makes it ACTIVE and clears the
    // reason.
    shop.devices = {
        {"dev-1", "6f1c2a54-8d3e-4b7a-9c21-5e0f7d4a1b01", "Counter 1", "WINDOWS", "ACTIVE", now.addDays(-120),
         now.addSecs(-3600), {}},
        {"dev-2", "2b9e7d13-4c6a-4f8e-a1d2-3c5b7e9f0a02", "Owner's Tablet", "ANDROID", "ACTIVE", now.addDays(-60),
         now.addDays(-2), {}},
        {"dev-3", "9d4a6c21-7e3b-4a5f-8b10-2f6e8c0d4a03", "Old Billing PC", "WINDOWS", "REVOKED", now.addDays(-400),
         now.addDays(-200), "Replaced by Counter 1"},
    };
    shop.nextDeviceNumber = 4;
    shop.tenant.addressLine1 = "14, Perundurai Road";
    shop.tenant.district = "Erode";
    shop.tenant.stateCode = "TN";
    shop.tenant.postalCode = "638012";
    shop.tenant.phone = "+91 424 2251234";
    shop.tenant.planCode = "PRO";
    shop.tenant.planExpiresAt = now.addDays(200);
    shop.tenant.features = {{"push_notifications", true}, {"advanced_reports", true}, {"multi_location", true}};
    // Earlier than the oldest device, which was registered 400 days ago; keep it so when changing
    // either offset.
    shop.tenant.createdAt = now.addDays(-420);
    // On a plan the catalogue no longer offers, kept until the console changes it.
    const QDateTime periodStart(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0), Qt::UTC);
    DemoSubscription subscription{"sub-tenant-sri-murugan", "plan-legacy"};
    subscription.currentPeriodStart = periodStart;
    subscription.currentPeriodEnd = periodStart.addMonths(1);
    // Adds the last three months, newest first. In June, i = 1 gives the payment for 1 May to 1
    // June, stamped 4 May 10:00 UTC and numbered 3, while i = 3 gives March and number 1. The
    // final key counts the other way, so the newest payment's key ends in 1. Starting on day 1
    // keeps addMonths from shortening a date, as it would for 31 January plus a month.
    for (int i = 1; i <= 3; ++i) {
        const QDateTime start = periodStart.addMonths(-i);
        subscription.payments.push_back({QStringLiteral("subpay-murugan-%1").arg(4 - i), "499", start,
                                         start.addMonths(1), "UPI", start.addDays(3).addSecs(10 * 3600),
                                         QStringLiteral("UPI-REF-%1").arg(4 - i), "", QStringLiteral("seed-murugan-%1").arg(i)});
    }
    shop.tenant.subscription = std::move(subscription);
    return shop;
}

}  // namespace

// Gives the very list the owner role is built from, so a code added there reaches both. The
// reference stays good until the program ends.
const QStringList& everyShopPermission()
{
    return everyPermission;
}

// DemoState calls this for its data member, so each server starts from a fresh set and its changes
// end with it. The single reading of the clock keeps the times in shops, alerts and logs in step
// with each other.
DemoData seededDemoData()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    DemoData data;
    data.defaultBranding = {"Trovel", "Animal Feed Retail & Wholesale POS", "", "#0D9488"};
    data.plans = seededPlans();
    data.cloudUsage = seededCloudUsage(now);
    data.usageAlerts = seededUsageAlerts(now);
    data.shops.push_back(sriMuruganFeeds(now));
    // The loop keeps the returned list alive until it ends, so each shop can be moved out of it
    // instead of copied; the list is not read again.
    for (DemoShop& shop : seededTenants(now))
        data.shops.push_back(std::move(shop));
    data.admins = {{"admin-anitha", "superadmin", "Admin@123", "Anitha Rajan"}};
    data.platformAuditLog = seededPlatformAuditLog(now);
    data.platformErrorLog = seededPlatformErrorLog(now);
    return data;
}

}  // namespace trovel::demo

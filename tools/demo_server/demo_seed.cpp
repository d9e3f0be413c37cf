#include "demo_data.h"

namespace trovel::demo {

namespace {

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
    shop.users = {
        {"user-owner", "owner", "Owner@123", "Senthil Murugan", everyPermission},
        {"user-cashier", "cashier", "Cashier@123", "Priya Ramesh", {"pos.sell"}},
        {"user-store", "storekeeper", "Store@123", "Karthik Selvam",
         {"grn.post", "stock.count", "product.manage", "supplier.manage"}},
    };
    shop.products = {
        {"prod-cattle-50", "CF-50", "Cattle Feed Pellets 50 kg", "மாட்டுத் தீவனம் 50 கிலோ", "uom-bag", "tax-exempt",
         "1650.00", "1580.00", true, false, true},
        {"prod-layer-50", "PL-50", "Poultry Layer Mash 50 kg", "முட்டைக்கோழித் தீவனம் 50 கிலோ", "uom-bag",
         "tax-exempt", "2100.00", "2040.00", true, false, true},
        {"prod-fish-25", "FF-25", "Floating Fish Feed 25 kg", "மீன் தீவனம் 25 கிலோ", "uom-bag", "tax-exempt",
         "1450.00", "1399.50", true, false, true},
        {"prod-cotton-cake", "CSC-KG", "Cotton Seed Cake (loose)", "பருத்திக் கொட்டைப் புண்ணாக்கு", "uom-kg",
         "tax-exempt", "48.00", "45.00", false, true, true},
        {"prod-mineral-1", "MM-1", "Mineral Mixture 1 kg", "தாது உப்புக் கலவை 1 கிலோ", "uom-pack", "tax-gst-5",
         "180.00", "165.00", false, false, true},
        {"prod-calcium-5l", "CAL-5L", "Calcium Supplement 5 L", "கால்சியம் டானிக் 5 லிட்டர்", "uom-can",
         "tax-gst-18", "950.00", "899.00", true, false, true},
        {"prod-bran-40", "WB-40", "Wheat Bran 40 kg", "கோதுமைத் தவிடு 40 கிலோ", "uom-bag", "tax-exempt", "1120.00",
         "1080.00", false, false, false},
    };
    shop.customers = {
        {"cust-murugesan", "Murugesan Dairy Farm", "முருகேசன் பால் பண்ணை", "+919842012345", "50000.00",
         "12450.00"},
        {"cust-lakshmi", "Lakshmi Poultry", "லட்சுமி கோழிப் பண்ணை", "+919443056789", "100000.00", "0.00"},
        {"cust-ravi", "Ravi Kumar", "ரவி குமார்", "+919790011223", "0.00", "0.00"},
    };
    shop.locations = {
        {"loc-shop", "Main Shop, Perundurai Road"},
        {"loc-godown", "Godown, Chithode"},
    };
    shop.devices = {
        {"dev-1", "6f1c2a54-8d3e-4b7a-9c21-5e0f7d4a1b01", "Counter 1", "WINDOWS", "ACTIVE", now.addDays(-120),
         now.addSecs(-3600), {}},
        {"dev-2", "2b9e7d13-4c6a-4f8e-a1d2-3c5b7e9f0a02", "Owner's Tablet", "ANDROID", "ACTIVE", now.addDays(-60),
         now.addDays(-2), {}},
        {"dev-3", "9d4a6c21-7e3b-4a5f-8b10-2f6e8c0d4a03", "Old Billing PC", "WINDOWS", "REVOKED", now.addDays(-400),
         now.addDays(-200), "Replaced by Counter 1"},
    };
    shop.nextDeviceNumber = 4;
    return shop;
}

}  // namespace

DemoData seededDemoData()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    DemoData data;
    data.defaultBranding = {"Trovel", "Animal Feed Retail & Wholesale POS"};
    data.shops.push_back(sriMuruganFeeds(now));
    data.admins = {{"admin-anitha", "superadmin", "Admin@123", "Anitha Rajan"}};
    return data;
}

}  // namespace trovel::demo

// The console's further client shops, beside the demo shop: one suspended with a trade name and
// whitelabel branding, one awaiting its checks with no users at all, and a wholesaler with
// thousands of staff accounts and devices in every state.
#include "demo_data.h"

namespace trovel::demo {

namespace {

DemoRole ownerRole()
{
    return {"role-owner", "Owner", "Every permission of the shop", true, everyShopPermission()};
}

DemoShop kaveriAgro(const QDateTime& now)
{
    DemoShop shop;
    shop.tenant = {"tenant-kaveri-agro", "Kaveri Agro Traders Pvt Ltd", "33AAKCK7788L1Z2", "Tiruchirappalli",
                   {"Kaveri Agro", "Seeds, Feeds & Fertilisers"}};
    shop.tenant.tradeName = "Kaveri Kisan Kendra";
    shop.tenant.addressLine1 = "7, Big Bazaar Street";
    shop.tenant.stateCode = "TN";
    shop.tenant.status = "SUSPENDED";
    shop.tenant.planCode = "BASIC";
    shop.tenant.planExpiresAt = now.addDays(-12);
    shop.tenant.appDisplayName = "Kaveri POS";
    shop.tenant.logoUrl = "https://kaveri.example/logo.png";
    shop.tenant.primaryColor = "#B45309";
    shop.tenant.createdAt = now.addDays(-300);
    shop.roles = {ownerRole()};
    shop.users = {{"user-kaveri-owner", "kaveri.owner", "Kaveri@123", "Lakshmi Narayanan", {"role-owner"}}};
    return shop;
}

DemoShop nilgiriDairy(const QDateTime& now)
{
    DemoShop shop;
    shop.tenant = {"tenant-nilgiri-dairy", "Nilgiri Dairy Supplies", "", "Ooty", {"Nilgiri Dairy", "Dairy inputs"}};
    shop.tenant.addressLine1 = "2, Charing Cross";
    shop.tenant.stateCode = "TN";
    shop.tenant.status = "PENDING_KYC";
    shop.tenant.createdAt = now.addDays(-2);
    shop.roles = {ownerRole()};
    return shop;
}

DemoShop deltaWholesale(const QDateTime& now)
{
    DemoShop shop;
    shop.tenant = {"tenant-delta-wholesale", "Delta Feeds Wholesale", "33AADFD4455Q1Z9", "Thanjavur",
                   {"Delta Feeds", "Wholesale feeds across the delta"}};
    shop.tenant.addressLine1 = "88, Gandhiji Road";
    shop.tenant.stateCode = "TN";
    shop.tenant.planCode = "PRO";
    shop.tenant.features = {{"push_notifications", false}, {"sms_reminders", true}, {"whatsapp_invoices", true}};
    shop.tenant.createdAt = now.addDays(-720);
    shop.roles = {ownerRole(), {"role-delta-clerk", "Billing & Dispatch", "", false, {"pos.sell"}}};
    shop.users.push_back({"user-delta-owner", "delta.owner", "Delta@123", "Ilango Sundaram", {"role-owner"}});
    for (int i = 1; i <= 2400; ++i)
        shop.users.push_back({QStringLiteral("user-delta-%1").arg(i), QStringLiteral("delta.clerk%1").arg(i),
                              QStringLiteral("Clerk@%1x").arg(i, 4, 10, QLatin1Char('0')),
                              QStringLiteral("Clerk %1").arg(i), {"role-delta-clerk"},
                              i % 7 == 0 ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE")});
    shop.devices = {
        {"dev-delta-1", "c1d2e3f4-0000-4000-8000-00000000d001", "Dispatch Counter", "WINDOWS", "ACTIVE",
         now.addDays(-100), now.addSecs(-600), {}},
        {"dev-delta-2", "c1d2e3f4-0000-4000-8000-00000000d002", "New Billing PC", "OTHER", "PENDING", now.addDays(-1),
         std::nullopt, {}},
        {"dev-delta-3", "c1d2e3f4-0000-4000-8000-00000000d003", "Stolen Tablet", "ANDROID", "REVOKED",
         now.addDays(-500), now.addDays(-30), "Reported stolen"},
    };
    shop.nextDeviceNumber = 4;
    return shop;
}

}  // namespace

std::vector<DemoShop> seededTenants(const QDateTime& now)
{
    std::vector<DemoShop> shops;
    shops.push_back(kaveriAgro(now));
    shops.push_back(nilgiriDairy(now));
    shops.push_back(deltaWholesale(now));
    return shops;
}

}  // namespace trovel::demo

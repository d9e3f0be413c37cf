// The console's further client shops, beside the demo shop: one suspended with a trade name and
// whitelabel branding and its subscription past due, one awaiting its checks with no users and
// no subscription, and a wholesaler with thousands of staff accounts, devices in every state and
// 45 subscription payments.
#include "demo_data.h"

namespace trovel::demo {

namespace {

// Shared by all three shops. Users refer to it by the id "role-owner", so that id must match the
// one in their role lists.
DemoRole ownerRole()
{
    return {"role-owner", "Owner", "Every permission of the shop", true, everyShopPermission()};
}

// Midnight UTC on the first of the month months away from now's month.
QDateTime monthStart(const QDateTime& now, int months)
{
    // Going to the first of the month before moving avoids short months: from 31 March, -1 gives 1
    // February. addMonths also crosses years, so -1 in January gives 1 December. The date is read
    // in now's own time zone but the result is labelled UTC, so now should be in UTC.
    const QDate first(now.date().year(), now.date().month(), 1);
    return QDateTime(first.addMonths(months), QTime(0, 0), Qt::UTC);
}

// The current period is the calendar month holding now, and the newest payment covers that same
// month.
DemoSubscription deltaSubscription(const QDateTime& now)
{
    DemoSubscription subscription{"sub-tenant-delta-wholesale", "plan-pro"};
    subscription.currentPeriodStart = monthStart(now, 0);
    subscription.currentPeriodEnd = monthStart(now, 1);
    // One payment a month for 45 months, newest first.
    static const char* const methods[] = {"UPI", "BANK", "CASH", "OTHER"};
    // i counts months back while the id counts up with time: i = 0 gives subpay-delta-45 and i =
    // 44 gives subpay-delta-01, padded to two digits so ids sort as text. Every fifth payment,
    // nine in all, has a one-decimal amount, and the methods repeat in turn.
    for (int i = 0; i < 45; ++i) {
        // Each period ends where the next newer one starts, so the 45 months join without gaps.
        // Payment falls at 11:00 UTC on the third of the month.
        const QDateTime start = monthStart(now, -i);
        subscription.payments.push_back({QStringLiteral("subpay-delta-%1").arg(45 - i, 2, 10, QLatin1Char('0')),
                                         i % 5 == 0 ? QStringLiteral("2499.5") : QStringLiteral("2499"), start,
                                         start.addMonths(1), QString::fromLatin1(methods[i % 4]),
                                         start.addDays(2).addSecs(11 * 3600),
                                         QStringLiteral("UTR%1").arg(880000 + i), QString(),
                                         QStringLiteral("seed-delta-%1").arg(i)});
    }
    return subscription;
}

// The suspended shop. Its last paid period began two months back, and the period after it, ending
// at the start of this month, has no payment, which is what makes the subscription past due.
DemoShop kaveriAgro(const QDateTime& now)
{
    DemoShop shop;
    // This assignment replaces the whole tenant, so it has to come before the single fields below;
    // anything set earlier would be lost.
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
    DemoSubscription subscription{"sub-tenant-kaveri-agro", "plan-basic", "PAST_DUE"};
    subscription.currentPeriodStart = monthStart(now, -1);
    subscription.currentPeriodEnd = monthStart(now, 0);
    // Past due for two days against an override of three, so the two values sit just one day
    // apart.
    subscription.gracePeriodDaysOverride = 3;
    subscription.pastDueSince = now.addDays(-2);
    const QDateTime paidPeriod = monthStart(now, -2);
    subscription.payments = {{"subpay-kaveri-1", "999", paidPeriod, paidPeriod.addMonths(1), "CASH",
                              paidPeriod.addDays(1).addSecs(15 * 3600), "", "Paid at the branch", "seed-kaveri-1"}};
    shop.tenant.subscription = std::move(subscription);
    return shop;
}

// The shop awaiting its checks. It gets the owner role although it has no users, so a first user
// can be given it; the subscription is left unset.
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

// The large shop, meant to give long lists of users and payments.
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
    // Both roles are listed here because the users below name them by id: the owner the first,
    // every clerk the second.
    shop.roles = {ownerRole(), {"role-delta-clerk", "Billing & Dispatch", "", false, {"pos.sell"}}};
    shop.users.push_back({"user-delta-owner", "delta.owner", "Delta@123", "Ilango Sundaram", {"role-owner"}});
    // Makes 2400 clerks, 2401 users with the owner. Every seventh is inactive: clerks 7, 14 and so
    // on to 2399, 342 in all, spread through the list so that a page of it shows both states.
    for (int i = 1; i <= 2400; ++i)
        shop.users.push_back({QStringLiteral("user-delta-%1").arg(i), QStringLiteral("delta.clerk%1").arg(i),
                              QStringLiteral("Clerk@%1x").arg(i, 4, 10, QLatin1Char('0')),
                              QStringLiteral("Clerk %1").arg(i), {"role-delta-clerk"},
                              i % 7 == 0 ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE")});
    // One device in each of three states. The pending one has no last-seen time, and only the
    // revoked one carries a reason.
    shop.devices = {
        {"dev-delta-1", "c1d2e3f4-0000-4000-8000-00000000d001", "Dispatch Counter", "WINDOWS", "ACTIVE",
         now.addDays(-100), now.addSecs(-600), {}},
        {"dev-delta-2", "c1d2e3f4-0000-4000-8000-00000000d002", "New Billing PC", "OTHER", "PENDING", now.addDays(-1),
         std::nullopt, {}},
        {"dev-delta-3", "c1d2e3f4-0000-4000-8000-00000000d003", "Stolen Tablet", "ANDROID", "REVOKED",
         now.addDays(-500), now.addDays(-30), "Reported stolen"},
    };
    // Continues after dev-delta-3; raise it when a device is added above, or a new one could
    // repeat a seeded number.
    shop.nextDeviceNumber = 4;
    shop.tenant.subscription = deltaSubscription(now);
    return shop;
}

}  // namespace

// Builds fresh shops on each call, all from the same now, so their dates agree with one another.
std::vector<DemoShop> seededTenants(const QDateTime& now)
{
    std::vector<DemoShop> shops;
    shops.push_back(kaveriAgro(now));
    shops.push_back(nilgiriDairy(now));
    shops.push_back(deltaWholesale(now));
    return shops;
}

}  // namespace trovel::demo

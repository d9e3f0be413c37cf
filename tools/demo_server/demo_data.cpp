/*
 * Looks up the records of a shop and of the console, gathers a user's permissions and writes the
 * audit trail. Nearly every lookup goes through one linear search that returns a pointer into the
 * owning vector, or null when nothing matches. Such a pointer lets the caller change the record in
 * place, but it must not be kept once that vector grows or loses records.
 */
#include "demo_data.h"

#include <algorithm>

namespace trovel::demo {

namespace {

// The field is a pointer to member, so one search serves every record type and text key. The first
// match wins when a value occurs twice.
template <class Record, class Field>
Record* findBy(std::vector<Record>& records, Field field, const QString& value)
{
    const auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.*field == value; });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

DemoUser* DemoShop::findUserById(const QString& id) { return findBy(users, &DemoUser::id, id); }
DemoUser* DemoShop::findUserByName(const QString& username) { return findBy(users, &DemoUser::username, username); }
DemoRole* DemoShop::findRole(const QString& id) { return findBy(roles, &DemoRole::id, id); }

QStringList DemoShop::permissionsOf(const DemoUser& user) const
{
    QStringList codes;
    // Going through the shop's roles, not the user's ids, sets the order of the codes and passes
    // over ids whose role no longer exists.
    for (const DemoRole& role : roles) {
        if (!user.roleIds.contains(role.id))
            continue;
        for (const QString& code : role.permissions) {
            if (!codes.contains(code))
                codes.append(code);
        }
    }
    return codes;
}

void DemoShop::recordAudit(DemoAuditEntry entry)
{
    // The id and time are set here over whatever the caller filled in, and the number moves on
    // with each entry. Appending keeps the log oldest first.
    entry.id = QStringLiteral("audit-%1").arg(nextAuditNumber++);
    entry.createdAt = QDateTime::currentDateTimeUtc();
    auditLog.push_back(std::move(entry));
}
DemoDevice* DemoShop::findDeviceById(const QString& id) { return findBy(devices, &DemoDevice::id, id); }
DemoDevice* DemoShop::findDeviceByUuid(const QString& deviceUuid)
{
    return findBy(devices, &DemoDevice::deviceUuid, deviceUuid);
}

DemoProduct* DemoShop::findProduct(const QString& id) { return findBy(products, &DemoProduct::id, id); }
DemoCustomer* DemoShop::findCustomer(const QString& id) { return findBy(customers, &DemoCustomer::id, id); }
DemoLocation* DemoShop::findLocation(const QString& id) { return findBy(locations, &DemoLocation::id, id); }
DemoSupplier* DemoShop::findSupplier(const QString& id) { return findBy(suppliers, &DemoSupplier::id, id); }
DemoTaxProfile* DemoShop::findTaxProfile(const QString& id) { return findBy(taxProfiles, &DemoTaxProfile::id, id); }
DemoCatalogEntry* DemoShop::findCategory(const QString& id) { return findBy(categories, &DemoCatalogEntry::id, id); }
DemoCatalogEntry* DemoShop::findBrand(const QString& id) { return findBy(brands, &DemoCatalogEntry::id, id); }
DemoUom* DemoShop::findUom(const QString& id) { return findBy(uoms, &DemoUom::id, id); }
DemoInvoice* DemoShop::findInvoiceByTransaction(const QString& clientTransactionId)
{
    // Searches only the invoices posted while the server runs, not earlierInvoices.
    return findBy(invoices, &DemoInvoice::clientTransactionId, clientTransactionId);
}

DemoShop* DemoData::findShop(const QString& tenantId)
{
    // The id sits inside the shop's tenant, where findBy's single member pointer cannot reach, so
    // the search is written out.
    const auto found =
        std::find_if(shops.begin(), shops.end(), [&](const DemoShop& shop) { return shop.tenant.id == tenantId; });
    return found == shops.end() ? nullptr : &*found;
}

DemoPlan* DemoData::findPlan(const QString& planId) { return findBy(plans, &DemoPlan::id, planId); }
DemoAdmin* DemoData::findAdminById(const QString& id) { return findBy(admins, &DemoAdmin::id, id); }
DemoAdmin* DemoData::findAdminByName(const QString& username) { return findBy(admins, &DemoAdmin::username, username); }

}  // namespace trovel::demo

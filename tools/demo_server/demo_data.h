#pragma once

#include "books_data.h"
#include "cloud_usage_data.h"
#include "demo_stock.h"
#include "goods_in_data.h"
#include "demo_stock_count.h"
#include "platform_billing_data.h"
#include "platform_logs.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace trovel::demo {

// The application name and tagline a device shows, with the logo address and primary colour
// (each empty when none).
struct Branding {
    QString appName;
    QString appTagline;
    QString logoUrl{};
    QString primaryColor{};
};

// A client shop as the console sees it. Each optional text is empty when none; the whitelabel
// texts, when set, take the place of the branding the shop's devices are shown.
struct DemoTenant {
    QString id;
    QString name;  // the legal name
    QString gstin;
    QString city;
    Branding branding;
    QString tradeName{};
    QString fssaiLicenseNo{};
    QString addressLine1{};
    QString addressLine2{};
    QString district{};
    QString stateCode{};
    QString postalCode{};
    QString phone{};
    QString email{};
    QString status = QStringLiteral("ACTIVE");  // ACTIVE, SUSPENDED or another the platform set
    QString planCode = QStringLiteral("TRIAL");
    std::optional<QDateTime> planExpiresAt{};
    QMap<QString, bool> features{};
    QString appDisplayName{};
    QString logoUrl{};
    QString primaryColor{};
    QDateTime createdAt{};
    std::optional<DemoSubscription> subscription{};  // none until the console assigns a plan
};

// A role of the shop: a system role comes with the shop, a custom one the shop made itself.
struct DemoRole {
    QString id;
    QString name;
    QString description;  // empty when none
    bool systemRole = false;
    QStringList permissions;
};

// A shop user; what it may do follows from its roles (DemoShop::permissionsOf), so a role change
// shows at its next sign-in. Only an ACTIVE user signs in.
struct DemoUser {
    QString id;
    QString username;
    QString password;
    QString displayName;
    QStringList roleIds;
    QString status = QStringLiteral("ACTIVE");  // ACTIVE, INACTIVE or another the server set
    QString phone{};  // each empty when none
    QString email{};
    std::optional<QDateTime> lastLoginAt{};
};

// One event of the shop's audit trail; each optional text is empty when none.
struct DemoAuditEntry {
    QString id;
    QString actorName;
    QString actionCode;
    QString entityType;
    QString entityId;
    QString reason;
    QString afterJson;  // the record after the action as JSON object text
    QDateTime createdAt;
};

// A super-administrator of the console.
struct DemoAdmin {
    QString id;
    QString username;
    QString password;
    QString displayName;
};

// Amounts and rates are decimal text, as they travel; empty text is no value.
struct DemoProduct {
    QString id;
    QString sku;
    QString name;
    QString localNameTa;
    QString defaultPurchaseUomId;
    QString taxProfileId;
    QString mrp;
    QString sellingPrice;
    bool batchRequired = false;
    bool looseSaleAllowed = false;
    bool active = true;
    QString categoryId;
    QString hsn;
    QString uomCode;       // the unit stock is counted and sold in
    QString reorderLevel;  // empty when none
    QString brandId{};
    QString defaultSaleUomId{};
    QString baseInventoryUomId{};
    QString packSize{};
    QString standardWeightKg{};
    QString reorderTarget{};
    QString minPriceFloor{};
    bool expiryRequired = false;
    bool scaleRequired = false;
    QString productType = QStringLiteral("FEED");
    bool stockAlertEnabled = true;
    QStringList barcodes{};
    QStringList aliases{};
};

// A product category or brand.
struct DemoCatalogEntry {
    QString id;
    QString name;
    QString localName;  // empty when none
    bool active = true;
};

// A unit of measure; the catalogue only reads them.
struct DemoUom {
    QString id;
    QString name;
    QString code;
};

// A GST profile; rates are percent, decimal text. The demo prices every sale intra-state, with
// the CGST and SGST rates, the selling price including them.
struct DemoTaxProfile {
    QString id;
    QString code;
    QString description;
    QString supplyType;
    QString cgstRate;
    QString sgstRate;
    QString igstRate;
    QString cessRate;
    bool priceInclusive = true;
    bool active = true;
};

// One line of a customer's account, newest last.
struct DemoLedgerEntry {
    QString id;
    QDateTime entryDate;
    QString documentType;  // INVOICE, RECEIPT, CONTRA or OPENING
    QString documentId;    // empty when none
    QString debit;
    QString credit;
    QString description;   // empty when none
};

struct DemoCustomer {
    QString id;
    QString name;
    QString localNameTa;
    QString phone;
    QString creditLimit;
    QString balance;  // what the customer owes the shop
    QString customerCode;
    QString customerType;  // FARMER, WHOLESALE_DEALER, AAVIN_SUBCONTRACTOR, OTHER or an older code
    QString whatsappPhone;
    QString email;
    QString gstin;
    bool active = true;
    std::vector<DemoLedgerEntry> ledger;
};

// A feed supplier or mill; what the shop owes it is what its ledger adds up to (credits from
// goods receipts less debits from payments).
struct DemoSupplier {
    QString id;
    QString supplierCode;
    QString name;
    QString tradeName;  // each optional text empty when none
    QString gstin;
    QString phone;
    QString email;
    int paymentTermsDays = 0;
    bool active = true;
    std::vector<DemoLedgerEntry> ledger;  // documentType GRN or PAYMENT
};

// A payment made to a supplier, kept by its idempotency key so that a repeat books nothing.
struct DemoSupplierPayment {
    QString id;
    QString supplierId;
    QString idempotencyKey;
};

// A receipt: money a customer paid into the account apart from a sale.
struct DemoPayment {
    QString id;
    QString customerId;
    QString amount;
    QString method;
    QString reference;      // empty when none
    QDateTime receivedAt;
    QString createdByName;  // empty when none
    QString idempotencyKey;
};

// The shop's letterhead as the store settings keep it; an empty optional field travels as null.
struct DemoStoreProfile {
    QString legalName;
    QString tradeName;
    QString gstin;
    QString fssaiLicenseNo;
    QString phone;
    QString email;
    QString addressLine1;
    QString addressLine2;
    QString city;
    QString district;
    QString stateCode;
    QString postalCode;
    QString invoicePrefix;
    QString receiptHeader;
    QString receiptFooter;
    QString logoDataUri;
};

struct DemoNotificationPrefs {
    bool saleCompleted = false;
    bool creditSale = true;
    bool creditLimitBreach = true;
    bool lowStock = true;
    bool outOfStock = true;
    bool paymentOverdue = true;
};

struct DemoLocation {
    QString id;
    QString name;
    QString code;
    QString type = QStringLiteral("SHOP");
    bool active = true;
};

struct DemoTaxLine {
    QString taxType;  // CGST or SGST
    QString rate;
    QString amount;
};

struct DemoInvoiceLine {
    QString productId;
    QString productName;
    QString sku;
    QString hsn;
    QString uomCode;
    QString quantity;
    QString unitPrice;
    QString taxableValue;
    QString taxTotal;
    QString lineTotal;
    std::vector<DemoTaxLine> taxes;
};

struct DemoTender {
    QString method;
    QString amount;
};

// A posted sale, as the server keeps it.
struct DemoInvoice {
    QString id;
    QString invoiceNumber;
    QString clientTransactionId;
    QString locationId;
    QString customerId;  // empty for a walk-in sale
    QDateTime finalizedAt;
    std::vector<DemoInvoiceLine> lines;
    std::vector<DemoTender> tenders;
    QString taxableTotal;
    QString taxTotal;
    QString grandTotal;
    QString paymentStatus;  // PAID, PARTIAL or CREDIT
    QString overrideReason;  // empty unless the credit limit was overridden
};

// Money paid back on a posted return, as the cash day counts refunds.
struct DemoRefund {
    QString returnId;
    QString method;  // CASH, UPI or CREDIT_NOTE
    QString amount;
    QDateTime refundedAt;
};

struct DemoDevice {
    QString id;
    QString deviceUuid;
    QString displayName;
    QString platform;
    QString status;  // ACTIVE, PENDING, REVOKED or DEACTIVATED
    QDateTime registeredAt;
    std::optional<QDateTime> lastSeenAt;
    QString revokeReason;
};

struct PairingCode {
    QString code;
    QDateTime expiresAt;
    bool used = false;
};

// One tenant with everything it owns.
struct DemoShop {
    DemoTenant tenant;
    std::vector<DemoRole> roles;
    std::vector<DemoUser> users;
    int nextUserNumber = 1;
    std::vector<DemoAuditEntry> auditLog;  // oldest first
    int nextAuditNumber = 1;
    std::vector<DemoProduct> products;
    std::vector<DemoCustomer> customers;
    std::vector<DemoLocation> locations;
    std::vector<DemoSupplier> suppliers;
    std::vector<DemoSupplierPayment> supplierPayments;
    int nextSupplierNumber = 1;
    int nextLocationNumber = 1;
    std::vector<DemoTaxProfile> taxProfiles;
    std::vector<DemoCatalogEntry> categories;
    std::vector<DemoCatalogEntry> brands;
    std::vector<DemoUom> uoms;
    int nextCatalogNumber = 1;  // numbers the ids of products, categories, brands and profiles made here
    std::vector<DemoInvoice> invoices;
    std::vector<DemoInvoice> earlierInvoices;  // posted before the server started
    int nextInvoiceNumber = 1;
    std::vector<DemoRefund> refunds;
    DemoBooks books;
    int nextCustomerNumber = 1;
    int nextLedgerNumber = 1;
    std::vector<DemoPayment> payments;
    int nextPaymentNumber = 1;
    DemoStoreProfile storeProfile;
    DemoNotificationPrefs notificationPrefs;
    std::vector<DemoDevice> devices;
    std::vector<PairingCode> pairingCodes;
    QMap<QString, QString> pushTokens;  // by device uuid
    int nextDeviceNumber = 1;
    std::vector<DemoStockBatch> stock;
    DemoGoodsIn goodsIn;
    int nextBatchNumber = 1;
    DemoStockCounts stockCounts;

    DemoUser* findUserById(const QString& id);
    DemoRole* findRole(const QString& id);
    // The codes of the user's roles, in role order, each once.
    QStringList permissionsOf(const DemoUser& user) const;
    // Adds an event at the current time.
    void recordAudit(DemoAuditEntry entry);
    DemoUser* findUserByName(const QString& username);
    DemoDevice* findDeviceById(const QString& id);
    DemoDevice* findDeviceByUuid(const QString& deviceUuid);
    DemoProduct* findProduct(const QString& id);
    DemoCustomer* findCustomer(const QString& id);
    DemoLocation* findLocation(const QString& id);
    DemoSupplier* findSupplier(const QString& id);
    DemoTaxProfile* findTaxProfile(const QString& id);
    DemoCatalogEntry* findCategory(const QString& id);
    DemoCatalogEntry* findBrand(const QString& id);
    DemoUom* findUom(const QString& id);
    DemoInvoice* findInvoiceByTransaction(const QString& clientTransactionId);
};

struct DemoData {
    Branding defaultBranding;
    std::vector<DemoPlan> plans;
    std::vector<DemoUsageMetric> cloudUsage;
    std::vector<DemoUsageAlert> usageAlerts;
    std::vector<DemoShop> shops;
    std::vector<DemoAdmin> admins;
    std::vector<DemoAuditEvent> platformAuditLog;
    std::vector<DemoErrorRecord> platformErrorLog;

    DemoShop* findShop(const QString& tenantId);
    DemoPlan* findPlan(const QString& planId);
    DemoAdmin* findAdminById(const QString& id);
    DemoAdmin* findAdminByName(const QString& username);
};

// The demo shop and console as they stand when the server starts.
DemoData seededDemoData();
// Every permission a shop knows, which its owner holds.
const QStringList& everyShopPermission();
// The further client shops of the console: suspended, awaiting checks, and one with thousands
// of users and devices in every state.
std::vector<DemoShop> seededTenants(const QDateTime& now);
// The shop's categories, brands, units and tax profiles, the rest of each seeded product's
// record, and the further products of the catalogue.
void seedCatalogue(DemoShop& shop);
// The opening stock of every product by batch and location, expiry dates counted from today.
void seedStock(DemoShop& shop, const QDate& today);
// The seeded shop's audit trail, dated back from now, more than a page of it.
std::vector<DemoAuditEntry> seededAuditLog(const QDateTime& now);
// Earlier invoices of the shop, posted before the server started: two its customers' ledgers
// name and a large walk-in sale of the year before; after seedCatalogue.
void seedInvoiceArchive(DemoShop& shop, const QDateTime& now);
// Every invoice of the shop: those posted while the server runs, then the earlier ones.
std::vector<const DemoInvoice*> allInvoices(const DemoShop& shop);
// The seeded shop's suppliers, their ledgers dated back from now.
std::vector<DemoSupplier> seededSuppliers(const QDateTime& now);

}  // namespace trovel::demo

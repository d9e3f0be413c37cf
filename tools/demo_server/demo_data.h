#pragma once

#include "books_data.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace trovel::demo {

// The application name and tagline a device shows.
struct Branding {
    QString appName;
    QString appTagline;
};

struct DemoTenant {
    QString id;
    QString name;
    QString gstin;
    QString city;
    Branding branding;
};

struct DemoUser {
    QString id;
    QString username;
    QString password;
    QString displayName;
    QStringList permissions;
};

// A super-administrator of the console.
struct DemoAdmin {
    QString id;
    QString username;
    QString password;
    QString displayName;
};

// Amounts and rates are decimal text, as they travel.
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
    QString onHandQty;     // stock at the shop, plain decimal text
    QString reorderLevel;  // empty when none
};

// A GST profile: intra-state sales carry its CGST and SGST rates (percent, decimal text).
struct DemoTaxProfile {
    QString id;
    QString name;
    QString cgstRate;
    QString sgstRate;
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
    std::vector<DemoUser> users;
    std::vector<DemoProduct> products;
    std::vector<DemoCustomer> customers;
    std::vector<DemoLocation> locations;
    std::vector<DemoTaxProfile> taxProfiles;
    std::vector<DemoInvoice> invoices;
    QString invoicePrefix;  // the invoice numbers' first part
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

    DemoUser* findUserById(const QString& id);
    DemoUser* findUserByName(const QString& username);
    DemoDevice* findDeviceById(const QString& id);
    DemoDevice* findDeviceByUuid(const QString& deviceUuid);
    DemoProduct* findProduct(const QString& id);
    DemoCustomer* findCustomer(const QString& id);
    DemoLocation* findLocation(const QString& id);
    DemoTaxProfile* findTaxProfile(const QString& id);
    DemoInvoice* findInvoiceByTransaction(const QString& clientTransactionId);
};

struct DemoData {
    Branding defaultBranding;
    std::vector<DemoShop> shops;
    std::vector<DemoAdmin> admins;

    DemoShop* findShop(const QString& tenantId);
    DemoAdmin* findAdminById(const QString& id);
    DemoAdmin* findAdminByName(const QString& username);
};

// The demo shop and console as they stand when the server starts.
DemoData seededDemoData();

}  // namespace trovel::demo

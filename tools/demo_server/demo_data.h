#pragma once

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
};

struct DemoCustomer {
    QString id;
    QString name;
    QString localNameTa;
    QString phone;
    QString creditLimit;
    QString balance;
};

struct DemoLocation {
    QString id;
    QString name;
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
    std::vector<DemoDevice> devices;
    std::vector<PairingCode> pairingCodes;
    QMap<QString, QString> pushTokens;  // by device uuid
    int nextDeviceNumber = 1;

    DemoUser* findUserById(const QString& id);
    DemoUser* findUserByName(const QString& username);
    DemoDevice* findDeviceById(const QString& id);
    DemoDevice* findDeviceByUuid(const QString& deviceUuid);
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

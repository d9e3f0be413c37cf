#pragma once

#include "core/json/json.h"

#include <QString>

#include <optional>

namespace trovel {

// The shop's identity on its printed documents, as the server keeps it. Required fields always
// hold text (possibly empty); optional ones text or nothing. The client checks no format.
struct StoreProfile {
    QString legalName;
    std::optional<QString> tradeName;
    std::optional<QString> gstin;
    std::optional<QString> fssaiLicenseNo;
    std::optional<QString> phone;
    std::optional<QString> email;
    QString addressLine1;
    std::optional<QString> addressLine2;
    QString city;
    std::optional<QString> district;
    QString stateCode;
    std::optional<QString> postalCode;
    QString invoicePrefix;
    std::optional<QString> receiptHeader;
    std::optional<QString> receiptFooter;
    // "data:<mime>;base64,<payload>"
    std::optional<QString> logoDataUri;

    static StoreProfile fromJson(const Json& object);
    // All sixteen keys, always, in the server's order; a field holding nothing goes as null,
    // since an update replaces the whole profile.
    Json toJson() const;

    friend bool operator==(const StoreProfile&, const StoreProfile&) = default;
};

}  // namespace trovel

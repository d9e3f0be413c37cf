#pragma once

#include <QString>

#include <vector>

namespace trovel {

struct SupplyType {
    QString code;
    QString label;
};

// The GST supply types in the order the tax profile form offers them.
const std::vector<SupplyType>& supplyTypes();
// "Intra-State (CGST+SGST)" for INTRA_STATE, ...; a code outside the five is shown unchanged.
QString supplyTypeLabel(const QString& code);

}  // namespace trovel

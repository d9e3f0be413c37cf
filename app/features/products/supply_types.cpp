/*
 * Keeps one fixed list of codes and labels that both the form's drop-down and the label lookup
 * read, so an entry added there reaches both.
 */
#include "features/products/supply_types.h"

namespace trovel {

const std::vector<SupplyType>& supplyTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<SupplyType> types{
        {QStringLiteral("INTRA_STATE"), QStringLiteral("Intra-State (CGST+SGST)")},
        {QStringLiteral("INTER_STATE"), QStringLiteral("Inter-State (IGST)")},
        {QStringLiteral("EXPORT"), QStringLiteral("Export")},
        {QStringLiteral("EXEMPT"), QStringLiteral("Exempt")},
        {QStringLiteral("NON_GST"), QStringLiteral("Non-GST")},
    };
    return types;
}

QString supplyTypeLabel(const QString& code)
{
    for (const SupplyType& type : supplyTypes()) {
        if (type.code == code)
            return type.label;
    }
    return code;
}

}  // namespace trovel

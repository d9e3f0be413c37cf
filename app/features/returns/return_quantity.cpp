/*
 * Sorts typed text into blank, valid, malformed, negative or too much for its line, and words the
 * problem for the kinds that must stop a return.
 */
#include "features/returns/return_quantity.h"

#include "features/returns/invoice_for_return.h"

#include <QRegularExpression>

namespace trovel {

ReturnQuantity ReturnQuantity::read(const QString& typed, const InvoiceLineForReturn& line)
{
    // Takes "2", "2." and ".5"; refuses "1,5", "." and "1e3" before the parser sees them.
    static const QRegularExpression plainDecimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const std::optional<Decimal> value =
        plainDecimal.match(text).hasMatch() ? Decimal::parse(text) : std::nullopt;
    if (!value)
        return {Kind::notANumber, {}};
    if (value->sign() < 0)
        return {Kind::negative, {}};
    if (value->isZero())
        return {};
    // With 3 eligible, 3 is valid and 3.001 is over. The value is kept all the same.
    if (*value > line.remainingEligible)
        return {Kind::overEligible, *value};
    return {Kind::valid, *value};
}

std::optional<QString> ReturnQuantity::problem(const InvoiceLineForReturn& line) const
{
    switch (kind) {
    case Kind::none:
    case Kind::valid:
        return std::nullopt;
    case Kind::notANumber:
        return QStringLiteral(": enter the quantity as a number, such as 2 or 2.5");
    case Kind::negative:
        return QStringLiteral(": the quantity to return cannot be negative");
    case Kind::overEligible:
        return QStringLiteral(": cannot return more than ") + line.remainingEligible.toFixed(3);
    }
    // Reached only if kind holds a value outside the enum.
    return std::nullopt;
}

}  // namespace trovel

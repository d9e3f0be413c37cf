/*
 * Rounding tests for extra decimals: 12.5 gives "12.50", while 12.345 stays "12.345".
 */
#include "core/format/amount_field_text.h"

namespace trovel {

QString amountFieldText(const Decimal& amount)
{
    return amount.rounded(2) == amount ? amount.toFixed(2) : amount.toPlainString();
}

}  // namespace trovel

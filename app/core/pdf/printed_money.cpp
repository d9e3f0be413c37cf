/*
 * Puts a fixed prefix before the amount's two-decimal text, so a minus sign follows the prefix.
 */
#include "core/pdf/printed_money.h"

namespace trovel::pdf {

QString printedMoney(const Decimal& amount) { return QStringLiteral("Rs. ") + amount.toFixed(2); }

}  // namespace trovel::pdf

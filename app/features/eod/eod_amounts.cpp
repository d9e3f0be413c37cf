/*
 * Holds the rules the cash dialogs and cards share for colouring a variance and for reading a
 * typed amount.
 */
#include "features/eod/eod_amounts.h"

#include "core/theme/app_colors.h"

namespace trovel {

QColor varianceColor(const Decimal& variance)
{
    if (variance.isZero())
        return AppColors::success;
    return variance.sign() < 0 ? AppColors::error : AppColors::pending;
}

// The sign is not judged here; each dialog sets its own lower limit.
std::optional<Decimal> parseTypedAmount(const QString& text)
{
    return Decimal::parse(text.trimmed());
}

}  // namespace trovel

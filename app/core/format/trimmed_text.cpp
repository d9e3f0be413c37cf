/*
 * Text made only of blanks ends as none, so a returned value is never empty.
 */
#include "core/format/trimmed_text.h"

namespace trovel {

std::optional<QString> trimmedOrNone(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

}  // namespace trovel

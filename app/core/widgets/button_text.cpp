/*
 * Doubles each ampersand in a copy, so "R&D" becomes "R&&D".
 */
#include "core/widgets/button_text.h"

namespace trovel {

QString literalButtonText(const QString& text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace trovel

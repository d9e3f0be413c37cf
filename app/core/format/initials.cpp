/*
 * Derives an avatar's letters and a number from a name.
 */
#include "core/format/initials.h"

#include <QRegularExpression>

namespace trovel {

QString nameInitials(const QString& name, QChar fallback)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // Runs of white space count as one break, so "red  blue green" gives "RB" and "red" gives
    // "RE".
    const QStringList words = name.trimmed().split(whiteSpace, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString(fallback);
    if (words.size() >= 2)
        return (words[0].left(1) + words[1].left(1)).toUpper();
    return words[0].left(2).toUpper();
}

// "AB" gives 65 + 66 = 131; an empty text gives 0.
int utf16Sum(const QString& text)
{
    int sum = 0;
    for (const QChar unit : text)
        sum += unit.unicode();
    return sum;
}

}  // namespace trovel

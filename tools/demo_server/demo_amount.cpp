/*
 * Turns decimal text into whole counts of a small unit and back, so that sums and comparisons are
 * exact. Callers parse with a scale, calculate on the integers and format with the same scale; a
 * product of two amounts goes through divideRounded to come back to one scale.
 */
#include "demo_amount.h"

#include <QRegularExpression>

namespace trovel::demo {

namespace {

constexpr int maxDigits = 15;  // keeps every product of two amounts inside 128 bits

qint64 powerOfTen(int exponent)
{
    qint64 value = 1;
    while (exponent-- > 0)
        value *= 10;
    return value;
}

}  // namespace

std::optional<qint64> parseUnits(const QString& text, int scale)
{
    static const QRegularExpression shape(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(2);
    QString fraction = match.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Trailing zeros go before the length check, so "1.500" still reads at scale 2.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > scale || whole.size() + scale > maxDigits)
        return std::nullopt;
    // "-12.5" at scale 2 gives 12 * 100 + 5 * 10 = 1250, then the sign.
    const qint64 units = (whole.isEmpty() ? 0 : whole.toLongLong()) * powerOfTen(scale)
                         + (fraction.isEmpty() ? 0 : fraction.toLongLong() * powerOfTen(scale - int(fraction.size())));
    return match.captured(1).isEmpty() ? units : -units;
}

QString formatFixed(qint64 units, int scale)
{
    const qint64 unit = powerOfTen(scale);
    // The sign is set aside because -50 / 100 is 0 and would lose it; -50 becomes "-0.50".
    const qint64 magnitude = units < 0 ? -units : units;
    QString text = QString::number(magnitude / unit);
    if (scale > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % unit, scale, 10, QLatin1Char('0'));
    return units < 0 ? QLatin1Char('-') + text : text;
}

QString formatPlain(qint64 units, int scale)
{
    QString text = formatFixed(units, scale);
    // Without a fraction the zeros belong to the number: 100 must not become "1".
    if (scale > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

qint64 divideRounded(__int128 numerator, qint64 denominator)
{
    // Working on the magnitude makes both signs round alike: 1500 / 1000 gives 2 and -1500 / 1000
    // gives -2.
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    const __int128 rounded = (magnitude + denominator / 2) / denominator;
    return static_cast<qint64>(numerator < 0 ? -rounded : rounded);
}

qint64 paiseOf(const QString& text) { return parseUnits(text, moneyScale).value_or(0); }

}  // namespace trovel::demo

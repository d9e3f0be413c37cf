#include "core/format/number_format.h"

namespace trovel {

namespace {

const QChar kRupee(0x20B9);

// Plain digits grouped the Indian way: the last three form one group, every two before them
// another ("1234567" becomes "12,34,567").
QString grouped(QStringView digits)
{
    const qsizetype length = digits.size();
    if (length <= 3)
        return digits.toString();
    QString text;
    text.reserve(length + length / 2);
    const qsizetype leading = length - 3;
    // The groups before the last three start on an even distance from it.
    for (qsizetype at = 0; at < leading; ++at) {
        if (at > 0 && (leading - at) % 2 == 0)
            text += QLatin1Char(',');
        text += digits[at];
    }
    text += QLatin1Char(',');
    text += digits.mid(leading);
    return text;
}

}  // namespace

QString money(const std::optional<Decimal>& amount)
{
    const Decimal value = amount.value_or(Decimal()).rounded(2);
    // The sign is taken after rounding: -0.001 is "₹0.00", not "-₹0.00".
    const QString fixed = value.abs().toFixed(2);
    const qsizetype point = fixed.size() - 3;
    QString text;
    text.reserve(fixed.size() + fixed.size() / 2 + 2);
    if (value.sign() < 0)
        text += QLatin1Char('-');
    text += kRupee;
    text += grouped(QStringView(fixed).left(point));
    text += QStringView(fixed).mid(point);
    return text;
}

QString intGrouped(qint64 value)
{
    // Through the unsigned magnitude, so the smallest qint64 has one too.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString text = grouped(QString::number(magnitude));
    return value < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace trovel

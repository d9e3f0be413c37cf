/*
 * Small field readers and one writer for JSON bodies: a reader either returns text ready to be
 * stored or throws a validation error that names the field.
 */
#include "catalog_fields.h"

#include "demo_amount.h"
#include "request_reading.h"

namespace trovel::demo {

Json textArray(const QStringList& texts)
{
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    Json array = Json::array();
    for (const QString& text : texts)
        array.push_back(text.toStdString());
    return array;
}

QString optionalTrimmed(const Json& body, const char* key)
{
    return optionalText(body, key).value_or(QString()).trimmed();
}

QString requiredName(const Json& body, const char* key, const QString& what)
{
    const QString text = requireText(body, key).trimmed();
    // Trimming comes first, so a name made only of spaces is refused as well.
    if (text.isEmpty())
        throw validationError(QStringLiteral("%1 is required").arg(what));
    return text;
}


QString optionalFigure(const Json& body, const char* key, int scale)
{
    const QString text = optionalText(body, key).value_or(QString());
    // The parse is only a check and its result is dropped. "0" passes, since the test is whether a
    // value was parsed and not whether it is non-zero.
    if (!text.isEmpty() && !parseUnits(text, scale))
        throw validationError(QStringLiteral("\"%1\" must be a number with at most %2 decimals")
                                  .arg(QLatin1String(key))
                                  .arg(scale));
    return text;
}


}  // namespace trovel::demo

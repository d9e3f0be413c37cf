#include "catalog_fields.h"

#include "demo_amount.h"
#include "request_reading.h"

namespace trovel::demo {

Json textArray(const QStringList& texts)
{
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
    if (text.isEmpty())
        throw validationError(QStringLiteral("%1 is required").arg(what));
    return text;
}

bool optionalFlag(const Json& body, const char* key, bool fallback)
{
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return fallback;
    if (!found->is_boolean())
        throw validationError(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return found->get<bool>();
}

QString optionalFigure(const Json& body, const char* key, int scale)
{
    const QString text = optionalText(body, key).value_or(QString());
    if (!text.isEmpty() && !parseUnits(text, scale))
        throw validationError(QStringLiteral("\"%1\" must be a number with at most %2 decimals")
                                  .arg(QLatin1String(key))
                                  .arg(scale));
    return text;
}

bool statusFlag(const Json& body)
{
    const auto active = body.find("active");
    if (active == body.end() || !active->is_boolean())
        throw validationError(QStringLiteral("\"active\" must be true or false"));
    return active->get<bool>();
}

}  // namespace trovel::demo

/*
 * Turns the raw parts of an HTTP request into checked values for the route handlers. A handler
 * parses the body once with requestObject and then takes its fields by key; the optional readers
 * deal with a missing or null key themselves and pass any other value to the strict ones. Bad
 * input leaves as a thrown validationError, so a returned value needs no second check of its JSON
 * type.
 */
#include "request_reading.h"

#include <QUrlQuery>

namespace trovel::demo {

Json requestObject(const QHttpServerRequest& request)
{
    const QByteArray body = request.body();
    if (body.trimmed().isEmpty())
        return Json::object();
    // With exceptions switched off, malformed JSON yields a discarded value, which is not an
    // object, so the check below refuses it together with arrays and bare numbers.
    Json parsed = Json::parse(body.cbegin(), body.cend(), nullptr, false);
    if (!parsed.is_object())
        throw validationError("The request body must be a JSON object");
    return parsed;
}

QString requireText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        throw validationError(QStringLiteral("\"%1\" must be text").arg(QLatin1String(key)));
    return QString::fromStdString(found->get<std::string>());
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    return requireText(object, key);
}

bool requireFlag(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_boolean())
        throw validationError(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
    return found->get<bool>();
}

bool optionalFlag(const Json& object, const char* key, bool fallback)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return fallback;
    return requireFlag(object, key);
}

QString queryText(const QHttpServerRequest& request, const QString& key)
{
    QString encoded = request.url().query(QUrl::FullyEncoded);
    // This must come before decoding: "a+b%2Bc" becomes "a b+c", whereas decoding first would make
    // the typed plus a space too.
    encoded.replace(QLatin1Char('+'), QStringLiteral("%20"));
    return QUrlQuery(encoded).queryItemValue(key, QUrl::FullyDecoded);
}

QString bearerToken(const QHttpServerRequest& request)
{
    static const QByteArray scheme = "bearer ";
    for (const auto& [name, value] : request.headers()) {
        // The size test requires at least one character after the scheme word.
        if (name.compare("authorization", Qt::CaseInsensitive) == 0 && value.size() > scheme.size()
            && value.left(scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(value.mid(scheme.size()).trimmed());
    }
    return {};
}

std::string isoUtc(const QDateTime& time) { return time.toUTC().toString(Qt::ISODate).toStdString(); }

}  // namespace trovel::demo

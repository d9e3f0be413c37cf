#include "core/api/url_encoding.h"

#include <QUrl>

namespace trovel {

QString encodeQueryComponent(const QString& value)
{
    // A literal "+" is itself encoded (as %2B) first, so the plus signs left are the blanks.
    return QString::fromLatin1(QUrl::toPercentEncoding(value).replace("%20", "+"));
}

QString encodePathSegment(const QString& id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString searchedPath(const QString& path, const QString& query)
{
    return query.isEmpty() ? path : path + QStringLiteral("?q=") + encodeQueryComponent(query);
}

}  // namespace trovel

#include "core/api/reply_decoding.h"

#include "core/api/api_error.h"

#include <QStringDecoder>

#include <optional>

namespace trovel {

namespace {

std::optional<QByteArray> charsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals > 0 && parameter.left(equals).trimmed().toLower() == "charset") {
            QByteArray value = parameter.mid(equals + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return std::nullopt;
}

QStringDecoder decoderFor(const QByteArray& contentType)
{
    if (const auto charset = charsetOf(contentType)) {
        QStringDecoder named(charset->constData(), QStringDecoder::Flag::Stateless);
        if (named.isValid())
            return named;
    } else if (contentType.split(';').first().trimmed().toLower() == "application/json") {
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    }
    return QStringDecoder(QStringDecoder::Latin1, QStringDecoder::Flag::Stateless);
}

// Replies nest a few levels; copying or writing a value nested thousands deep recurses once per
// level and overflows the stack, so such a reply is not read at all.
constexpr int kMostNesting = 64;

}  // namespace

Json decodeReplyBody(const QByteArray& body, const QByteArray& contentType)
{
    QStringDecoder decoder = decoderFor(contentType);
    const QString text = decoder.decode(body);
    if (decoder.hasError() || text.isEmpty())
        return Json::object();
    bool tooDeep = false;
    const Json::parser_callback_t refuseDeepNesting = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        tooDeep = tooDeep || depth > kMostNesting;
        return !tooDeep;
    };
    Json parsed = Json::parse(text.toUtf8().toStdString(), refuseDeepNesting, /*allow_exceptions=*/false);
    if (tooDeep || !parsed.is_object())
        return Json::object();
    return parsed;
}

bool isWholeJson(const QByteArray& body, const QByteArray& contentType)
{
    QStringDecoder decoder = decoderFor(contentType);
    const QString text = decoder.decode(body);
    return !decoder.hasError() && Json::accept(text.toUtf8().toStdString());
}

Json decodeOrThrow(const HttpReply& reply)
{
    Json decoded = decodeReplyBody(reply.body, reply.contentType);
    if (reply.status >= 200 && reply.status <= 299)
        return decoded;
    throw ApiError::fromJson(decoded, reply.status);
}

}  // namespace trovel

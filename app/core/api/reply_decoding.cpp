#include "core/api/reply_decoding.h"

#include "core/api/api_error.h"

#include <QStringDecoder>

#include <optional>
#include <string>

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

// The body as UTF-8 text for the JSON reader; none when it cannot be decoded. A UTF-8 body is
// taken as it is: the reader itself refuses a byte sequence that is not UTF-8, and skips a
// byte order mark as the decoder would.
std::optional<std::string> jsonText(const QByteArray& body, const QByteArray& contentType)
{
    QStringDecoder decoder = decoderFor(contentType);
    if (qstrcmp(decoder.name(), "UTF-8") == 0)
        return body.toStdString();
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text.toUtf8().toStdString();
}

// Replies nest a few levels; copying or writing a value nested thousands deep recurses once per
// level and overflows the stack, so such a reply is not read at all.
constexpr int kMostNesting = 64;

// Whether arrays and objects nest deeper than kMostNesting; brackets inside strings do not count.
bool nestedTooDeep(const std::string& text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMostNesting)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Json decodeReplyBody(const QByteArray& body, const QByteArray& contentType)
{
    const std::optional<std::string> text = jsonText(body, contentType);
    if (!text || nestedTooDeep(*text))
        return Json::object();
    Json parsed = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object())
        return Json::object();
    return parsed;
}

bool isWholeJson(const QByteArray& body, const QByteArray& contentType)
{
    const std::optional<std::string> text = jsonText(body, contentType);
    return text && Json::accept(*text);
}

Json decodeOrThrow(const HttpReply& reply)
{
    Json decoded = decodeReplyBody(reply.body, reply.contentType);
    if (reply.status >= 200 && reply.status <= 299)
        return decoded;
    throw ApiError::fromJson(decoded, reply.status);
}

}  // namespace trovel

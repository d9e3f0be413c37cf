#include "core/api/api_error.h"

#include "core/json/json_read.h"

namespace trovel {

ApiError::ApiError(QString code, QString message, bool retryable, int statusCode)
    : m_code(std::move(code)), m_message(std::move(message)), m_retryable(retryable), m_statusCode(statusCode)
{
    m_what = toString().toStdString();
}

ApiError ApiError::network(const QString& failureText)
{
    return ApiError(QStringLiteral("NETWORK_ERROR"), failureText, true, 0);
}

ApiError ApiError::unauthenticated()
{
    return ApiError(QStringLiteral("UNAUTHENTICATED"), QStringLiteral("Not logged in"), false, 401);
}

ApiError ApiError::fromJson(const Json& body, int statusCode)
{
    // An envelope of the wrong shape is still an error reply: fields that cannot be read fall
    // back to their defaults rather than hiding the failure behind a reading error.
    static const Json empty = Json::object();
    const auto errorIt = body.is_object() ? body.find("error") : body.end();
    const Json& envelope = (errorIt != body.end() && errorIt->is_object()) ? *errorIt : empty;

    const auto text = [&](const char* key, const char* fallback) {
        const auto it = envelope.find(key);
        return (it != envelope.end() && it->is_string()) ? fromStd(it->get<std::string>())
                                                         : QString::fromUtf8(fallback);
    };
    const auto retryIt = envelope.find("retryable");
    const bool retryable = retryIt != envelope.end() && retryIt->is_boolean() && retryIt->get<bool>();
    return ApiError(text("code", "UNKNOWN_ERROR"), text("message", "An error occurred"), retryable, statusCode);
}

QString ApiError::toString() const
{
    return QStringLiteral("ApiError(") + m_code + QStringLiteral("): ") + m_message;
}

}  // namespace trovel

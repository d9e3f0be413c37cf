#pragma once

#include "core/json/json.h"

#include <QString>

#include <exception>
#include <string>

namespace trovel {

// The one failure type of every REST call, shop and console alike.
class ApiError : public std::exception {
public:
    ApiError(QString code, QString message, bool retryable, int statusCode);

    // A transport failure: no reply arrived.
    static ApiError network(const QString& failureText);
    // A reply outside 200 to 299, from its decoded body (the error envelope) and status.
    static ApiError fromJson(const Json& body, int statusCode);
    // Asked to send an authenticated request while no access token is held.
    static ApiError unauthenticated();

    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }
    bool retryable() const { return m_retryable; }
    int statusCode() const { return m_statusCode; }

    // "ApiError(<code>): <message>"
    QString toString() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_code;
    QString m_message;
    bool m_retryable;
    int m_statusCode;
    std::string m_what;
};

}  // namespace trovel

#pragma once

#include <QString>

namespace trovel::demo {

// A failure that ends a request with the error envelope.
struct HttpError {
    int status;
    QString code;
    QString message;
    bool retryable = false;
};

inline HttpError validationError(const QString& message) { return {400, "VALIDATION_ERROR", message}; }

}  // namespace trovel::demo

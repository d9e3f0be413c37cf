#pragma once

#include <QString>

#include <exception>

namespace trovel {

// The text of a failure as the user and the console see it: the message of an ApiError, a
// ReadError or a transport failure, the what() of any other exception.
QString errorText(const std::exception_ptr& error);

// Prints lead with the failure's text and, on the next line, the kind of failure.
void printFailure(const QString& lead, const std::exception_ptr& error);

// Prints "Uncaught error: " with the text and, on the next line, the kind of failure.
void printUncaughtError(const std::exception_ptr& error);

// The uncaught-error hook: prints "Uncaught error: " with the text and, on the next line, the
// kind of failure, then shows the process-wide error bar. The program goes on.
void reportUncaughtError(const std::exception_ptr& error);

// The toolkit error hook: Qt's critical messages are printed the default way, then shown in the
// process-wide error bar. Installed once by the entry.
void installToolkitErrorHook();

}  // namespace trovel

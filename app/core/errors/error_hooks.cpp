/*
 * Turns caught exceptions into a text and a type name, prints them through Qt's log and shows them
 * on the global error bar. Qt's own critical messages reach the same bar through the installed
 * message handler.
 */
#include "core/errors/error_hooks.h"

#include "core/api/api_error.h"
#include "core/api/http_exchange.h"
#include "core/ui/message_bar_host.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cxxabi.h>
#include <typeinfo>

namespace trovel {

namespace {

// Rethrowing is how the exception's type is found; `error` must hold an exception, as rethrowing a
// null pointer is undefined.
QString kindOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        const QString kind = QString::fromUtf8(status == 0 && demangled ? demangled : typeid(e).name());
        // __cxa_demangle allocates its result with malloc, so it is freed here, after the text was
        // copied; free accepts the null of a failed call.
        std::free(demangled);
        return kind;
    } catch (...) {
        return QStringLiteral("an exception of an unknown type");
    }
}

QtMessageHandler previousHandler = nullptr;

void toolkitMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    // printFailure logs a warning, which stops here, so reportUncaughtError shows its error on the
    // bar once and not twice.
    if (type != QtCriticalMsg)
        return;
    // Critical messages can come from any thread; the bar is shown on the UI thread.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [message] { showGlobalError(message); }, Qt::QueuedConnection);
}

}  // namespace

// Clauses are tried in order, so the specific ApiError stands before std::exception.
QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void printFailure(const QString& lead, const std::exception_ptr& error)
{
    qWarning().noquote() << lead + errorText(error) + QLatin1Char('\n') + kindOf(error);
}

void printUncaughtError(const std::exception_ptr& error)
{
    printFailure(QStringLiteral("Uncaught error: "), error);
}

void reportUncaughtError(const std::exception_ptr& error)
{
    printUncaughtError(error);
    showGlobalError(errorText(error));
}

void installToolkitErrorHook()
{
    // A second installation would return toolkitMessageHandler itself as the previous handler, and
    // it would then call itself without end.
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(toolkitMessageHandler);
}

}  // namespace trovel

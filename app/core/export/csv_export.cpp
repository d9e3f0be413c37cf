/*
 * Turns a table into CSV text and passes it to the share sheet. exportCsv calls the overload that
 * checks for a share plug-in, which calls the one that builds the bytes and awaits the sheet.
 * Failures travel up through the awaits to exportCsv, which turns them into a message.
 */
#include "core/export/csv_export.h"

#include "core/errors/error_hooks.h"
#include "core/platform/platform_plugins.h"
#include "core/ui/message_bar_host.h"

#include <QCoro/QCoroFuture>

#include <stdexcept>

namespace trovel {

namespace {

bool needsQuotes(const QString& field)
{
    for (const QChar c : field) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n'))
            return true;
    }
    return false;
}

// The field a "b" is written as "a ""b""", with each inner quote doubled and one pair around the
// whole.
void appendField(QString& text, const QString& field)
{
    if (!needsQuotes(field)) {
        text += field;
        return;
    }
    text += QLatin1Char('"');
    for (const QChar c : field) {
        if (c == QLatin1Char('"'))
            text += QLatin1Char('"');
        text += c;
    }
    text += QLatin1Char('"');
}

void appendLine(QString& text, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The comma goes before each field but the first, so no line gets an extra empty column at
        // its end.
        if (i > 0)
            text += QLatin1Char(',');
        appendField(text, fields[i]);
    }
    text += QLatin1Char('\n');
}

}  // namespace

QString buildCsv(const QStringList& headers, const std::vector<QStringList>& rows)
{
    QString text;
    appendLine(text, headers);
    for (const QStringList& row : rows)
        appendLine(text, row);
    return text;
}

QCoro::Task<QString> shareCsv(SharePlatform& share, QString fileName, QStringList headers,
                              std::vector<QStringList> rows)
{
    // Kept in a local so that the bytes live in the coroutine until the sheet is closed.
    const QByteArray content = buildCsv(headers, rows).toUtf8();
    co_return co_await share.shareFile(content, fileName, QStringLiteral("text/csv"));
}

QCoro::Task<QString> shareCsv(const PlatformPlugins& platform, QString fileName, QStringList headers,
                              std::vector<QStringList> rows)
{
    // Thrown inside a coroutine, this reaches the caller when it awaits the task, not at the call
    // itself.
    if (!platform.share)
        throw std::runtime_error("No share sheet is available on this system.");
    co_return co_await shareCsv(*platform.share, std::move(fileName), std::move(headers), std::move(rows));
}

// The share plug-in is used by reference across the await, so it must outlive the task.
QCoro::Task<> exportCsv(const PlatformPlugins& platform, QString fileName, QStringList headers,
                        std::vector<QStringList> rows)
{
    QString saved;
    try {
        saved = co_await shareCsv(platform, std::move(fileName), std::move(headers), std::move(rows));
    } catch (...) {
        // current_exception has to be read inside the handler; outside it, the pointer would be
        // null.
        showMessageBar(QStringLiteral("Could not export CSV: ") + errorText(std::current_exception()));
        co_return;
    }
    if (!saved.isEmpty())
        showMessageBar(QStringLiteral("Saved to ") + saved);
}

}  // namespace trovel

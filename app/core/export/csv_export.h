#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <vector>

namespace trovel {

class SharePlatform;
struct PlatformPlugins;

// CSV text: the header line, then one line per row, every line ending in "\n". A field holding
// a comma, a double quote or a line feed is quoted, its quotes doubled; any other is written as
// it is. Callers format numbers, amounts and dates before they pass them.
QString buildCsv(const QStringList& headers, const std::vector<QStringList>& rows);

// Hands the table to the share sheet as a UTF-8 file (no byte order mark, "text/csv") offered
// under `fileName`, and ends when the sheet is closed. A failure of the sheet reaches the caller.
QCoro::Task<> shareCsv(SharePlatform& share, QString fileName, QStringList headers,
                       std::vector<QStringList> rows);

// The same through the platform's plug-ins. Without a share plug-in it fails with a
// std::runtime_error "No share sheet is available on this system.", like a failed sheet.
QCoro::Task<> shareCsv(const PlatformPlugins& platform, QString fileName, QStringList headers,
                       std::vector<QStringList> rows);

}  // namespace trovel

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
// under `fileName`, and ends when the sheet is closed, with the path the sheet saved the file to
// (empty when it saved none). A failure of the sheet reaches the caller.
QCoro::Task<QString> shareCsv(SharePlatform& share, QString fileName, QStringList headers,
                              std::vector<QStringList> rows);

// The same through the platform's plug-ins. Without a share plug-in it fails with a
// std::runtime_error "No share sheet is available on this system.", like a failed sheet.
QCoro::Task<QString> shareCsv(const PlatformPlugins& platform, QString fileName, QStringList headers,
                              std::vector<QStringList> rows);

// A screen's "Export CSV": shareCsv through the plug-ins, saying on a message bar how it ended,
// as the PDF's download does: "Saved to " and the path, or "Could not export CSV: " and the
// failure's text. A sheet closed without saving says nothing.
QCoro::Task<> exportCsv(const PlatformPlugins& platform, QString fileName, QStringList headers,
                        std::vector<QStringList> rows);

}  // namespace trovel

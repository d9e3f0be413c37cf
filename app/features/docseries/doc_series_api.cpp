/*
 * Turns operations on financial years and their document series into authenticated requests, and
 * the JSON replies into typed results. Each method is a coroutine that makes one request: lists
 * are fetched with getAuthed, while changes go through postAuthed with an idempotency key from the
 * caller. Nothing is cached or caught here, so a caller sees a change by listing again, and an
 * exception from the request or from reading the reply reaches whoever awaits the task.
 */
#include "features/docseries/doc_series_api.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"

namespace trovel {

namespace {

const QString yearsPath = QStringLiteral("/api/v1/financial-years");

// The id is encoded here, and seriesOfYearPath builds on this, so callers of either pass the plain
// id.
QString yearPath(const QString& yearId) { return yearsPath + QLatin1Char('/') + encodePathSegment(yearId); }

QString seriesOfYearPath(const QString& yearId) { return yearPath(yearId) + QStringLiteral("/document-series"); }

// Year-month-day from the date's own fields.
std::string calendarDate(const QDate& date) { return toStd(date.toString(QStringLiteral("yyyy-MM-dd"))); }

}  // namespace

QCoro::Task<std::vector<FinancialYear>> DocSeriesApi::listFinancialYears()
{
    const Json reply = co_await m_api.getAuthed(yearsPath);
    co_return requireRecordList<FinancialYear>(reply, "financial_years");
}

// The arguments are taken by value because a coroutine keeps its own copies while suspended;
// references could outlive what they refer to.
QCoro::Task<QString> DocSeriesApi::createFinancialYear(QString label, QDate startDate, QDate endDate,
                                                       QString idempotencyKey)
{
    Json body = Json::object();
    body["label"] = toStd(label);
    // An invalid QDate becomes an empty string here, and the order of the two dates is not
    // compared before sending.
    body["start_date"] = calendarDate(startDate);
    body["end_date"] = calendarDate(endDate);
    // As the key is passed in and not made here, a caller can repeat a request under the same key.
    const Json reply = co_await m_api.postAuthed(yearsPath, std::move(body), idempotencyKey);
    co_return requireString(reply, "id");
}

QCoro::Task<> DocSeriesApi::closeFinancialYear(QString yearId, QString idempotencyKey)
{
    // The path says everything, so the body is an empty object, and the reply's content is not
    // used.
    co_await m_api.postAuthed(yearPath(yearId) + QStringLiteral("/close"), Json::object(), idempotencyKey);
}

QCoro::Task<std::vector<DocumentSeries>> DocSeriesApi::listDocumentSeries(QString yearId)
{
    const Json reply = co_await m_api.getAuthed(seriesOfYearPath(yearId));
    co_return requireRecordList<DocumentSeries>(reply, "document_series");
}

QCoro::Task<QString> DocSeriesApi::createDocumentSeries(QString yearId, QString documentType, QString prefix,
                                                        std::int64_t startingNumber, std::int64_t padding,
                                                        QString idempotencyKey)
{
    Json body = Json::object();
    body["document_type"] = toStd(documentType);
    body["prefix"] = toStd(prefix);
    // The number and the padding are sent as separate integers; no document number is put together
    // here.
    body["starting_number"] = startingNumber;
    body["padding"] = padding;
    const Json reply = co_await m_api.postAuthed(seriesOfYearPath(yearId), std::move(body), idempotencyKey);
    co_return requireString(reply, "id");
}

QCoro::Task<> DocSeriesApi::setDocumentSeriesActive(QString seriesId, bool active, QString idempotencyKey)
{
    Json body = Json::object();
    body["active"] = active;
    // The series is addressed by its own id, without its year, and the same path serves for
    // switching it on and off.
    co_await m_api.postAuthed(QStringLiteral("/api/v1/document-series/") + encodePathSegment(seriesId) +
                                  QStringLiteral("/status"),
                              std::move(body), idempotencyKey);
}

QCoro::Task<std::vector<DocumentSeries>> DocSeriesApi::seedDefaultSeries(QString yearId, QString labelPrefix,
                                                                         QString idempotencyKey)
{
    Json body = Json::object();
    body["label_prefix"] = toStd(labelPrefix);
    const Json reply = co_await m_api.postAuthed(seriesOfYearPath(yearId) + QStringLiteral("/seed-defaults"),
                                                 std::move(body), idempotencyKey);
    // This reply holds its records under "created", not under "document_series" as in
    // listDocumentSeries.
    co_return requireRecordList<DocumentSeries>(reply, "created");
}

}  // namespace trovel

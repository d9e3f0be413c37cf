#pragma once

#include "features/docseries/document_series.h"
#include "features/docseries/financial_year.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace trovel {

class ApiClient;

// The REST calls of financial years and their document series, made per use around the shared
// client. It catches nothing: request failures are ApiError, a reply that cannot be read is a
// ReadError. Ids are percent-encoded in the paths; each changing POST carries the caller's
// Idempotency-Key.
class DocSeriesApi {
public:
    explicit DocSeriesApi(ApiClient& api) : m_api(api) {}

    // GET /api/v1/financial-years
    QCoro::Task<std::vector<FinancialYear>> listFinancialYears();
    // POST /api/v1/financial-years, the dates as year-month-day; answers the new year's id.
    QCoro::Task<QString> createFinancialYear(QString label, QDate startDate, QDate endDate, QString idempotencyKey);
    // POST /api/v1/financial-years/<id>/close with {}.
    QCoro::Task<> closeFinancialYear(QString yearId, QString idempotencyKey);
    // GET /api/v1/financial-years/<id>/document-series
    QCoro::Task<std::vector<DocumentSeries>> listDocumentSeries(QString yearId);
    // POST /api/v1/financial-years/<id>/document-series, the numbers as JSON integers; answers
    // the new series' id.
    QCoro::Task<QString> createDocumentSeries(QString yearId, QString documentType, QString prefix,
                                              std::int64_t startingNumber, std::int64_t padding,
                                              QString idempotencyKey);
    // POST /api/v1/document-series/<id>/status
    QCoro::Task<> setDocumentSeriesActive(QString seriesId, bool active, QString idempotencyKey);
    // POST /api/v1/financial-years/<id>/document-series/seed-defaults; answers the series it
    // created, none when every core type already has an active one.
    QCoro::Task<std::vector<DocumentSeries>> seedDefaultSeries(QString yearId, QString labelPrefix,
                                                               QString idempotencyKey);

private:
    ApiClient& m_api;
};

}  // namespace trovel

// Financial years and the document series the server numbers every document from: opening a
// year closes the one still open, a closed year takes no new series, one series per document
// type is active in a year, and seeding adds a series for each core type that has no active one.
#include "add_route.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace trovel::demo {

namespace {

// Manages a shop's financial years and document series through admin-only routes. Each handler
// gets the shop's books from adminBooks, which checks the caller first, then reads or changes the
// years and series held there and answers in JSON. A new series goes through addSeries and
// activate, which switch off its active rival of the same year and document type. Closing a year
// changes the year alone and leaves its series as they are. The two lists here run in parallel: a
// code in seedCodes belongs to the type at the same position in documentTypes.
const QStringList documentTypes{"INVOICE", "CREDIT_NOTE", "DEBIT_NOTE", "PO", "GRN", "RECEIPT", "RETURN", "CONTRA"};
// The prefix a seeded series starts with, before the year's label.
const QStringList seedCodes{"INV", "CN", "DN", "PO", "GRN", "RCP", "RET", "CON"};

// No zone or offset is attached: 1 April 2025 becomes 2025-04-01T00:00:00, whatever the server's
// time zone.
std::string localMidnight(const QDate& date) { return date.toString(Qt::ISODate).toStdString() + "T00:00:00"; }

Json yearJson(const DemoFinancialYear& year)
{
    return {{"id", year.id.toStdString()},
            {"label", year.label.toStdString()},
            {"start_date", localMidnight(year.startDate)},
            {"end_date", localMidnight(year.endDate)},
            {"status", year.status.toStdString()},
            {"closed_at", year.closedAt ? Json(isoUtc(*year.closedAt)) : Json(nullptr)}};
}

Json seriesJson(const DemoDocumentSeries& series)
{
    return {{"id", series.id.toStdString()},
            {"financial_year_id", series.financialYearId.toStdString()},
            {"document_type", series.documentType.toStdString()},
            {"prefix", series.prefix.toStdString()},
            {"next_number", series.nextNumber},
            {"padding", series.padding},
            {"active", series.active}};
}

// The returned reference points into the shop itself and not into the local caller, so it stays
// usable after the return. Handlers call this first, so nothing is read or changed without the
// tenant.admin permission.
DemoBooks& adminBooks(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "tenant.admin");
    return caller.shop.books;
}

DemoFinancialYear& requireYear(DemoBooks& books, const QString& id)
{
    DemoFinancialYear* year = books.findYear(id);
    if (!year)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No financial year %1").arg(id)};
    return *year;
}

QDate requireCalendarDate(const Json& body, const char* key)
{
    // Checks the calendar as well as the shape: 2025-02-30 fits the pattern but gives an invalid
    // date and is refused.
    const QDate date = QDate::fromString(requireText(body, key), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw validationError(QStringLiteral("\"%1\" must be a date as yyyy-MM-dd").arg(QLatin1String(key)));
    return date;
}

qint64 requireWhole(const Json& body, const char* key, qint64 lowest, qint64 highest)
{
    const auto found = body.find(key);
    // The type test comes before the reads, so text or a fraction ends in the validation error
    // rather than in a conversion; 5.0 and "5" are both refused. The two bounds are themselves
    // allowed values.
    if (found == body.end() || !found->is_number_integer() || found->get<qint64>() < lowest
        || found->get<qint64>() > highest)
        throw validationError(QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                                  .arg(QLatin1String(key))
                                  .arg(lowest)
                                  .arg(highest));
    return found->get<qint64>();
}

void closeYear(DemoFinancialYear& year)
{
    year.status = QStringLiteral("CLOSED");
    year.closedAt = QDateTime::currentDateTimeUtc();
}

// Only one series of a type numbers a year's documents.
void activate(DemoBooks& books, DemoDocumentSeries& chosen)
{
    // The sweep also clears chosen itself when it is already active, so its flag must be set after
    // the loop. Other years and other types are left alone.
    for (DemoDocumentSeries& series : books.documentSeries) {
        if (series.financialYearId == chosen.financialYearId && series.documentType == chosen.documentType)
            series.active = false;
    }
    chosen.active = true;
}

// The series takes over numbering at once: an earlier active one of the same year and type is
// switched off. Callers check the year, type and ranges beforehand; nothing is checked here.
DemoDocumentSeries& addSeries(DemoBooks& books, const QString& yearId, const QString& type, const QString& prefix,
                              qint64 startingNumber, int padding)
{
    // Stored first and as inactive, so that activate works on the element in the books and not on
    // a temporary.
    DemoDocumentSeries& series = books.documentSeries.emplace_back(
        DemoDocumentSeries{QStringLiteral("ser-%1").arg(books.nextSeriesNumber++), yearId, type, prefix,
                           startingNumber, padding, false});
    activate(books, series);
    return series;
}

JsonReply listYears(DemoState& state, const QHttpServerRequest& request)
{
    Json years = Json::array();
    for (const DemoFinancialYear& year : adminBooks(state, request).financialYears)
        years.push_back(yearJson(year));
    return {{{"financial_years", std::move(years)}}};
}

JsonReply createYear(DemoState& state, const QHttpServerRequest& request)
{
    DemoBooks& books = adminBooks(state, request);
    const Json body = requestObject(request);
    const QString label = requireText(body, "label").trimmed();
    if (label.isEmpty())
        throw validationError(QStringLiteral("A financial year needs a label"));
    const QDate start = requireCalendarDate(body, "start_date");
    const QDate end = requireCalendarDate(body, "end_date");
    // Equal dates are refused too, so the shortest year covers two calendar days.
    if (end <= start)
        throw validationError(QStringLiteral("The end date must be after the start date"));
    // Labels are compared without regard to case, and against closed years as well: fy 2025
    // clashes with FY 2025.
    for (const DemoFinancialYear& year : books.financialYears) {
        if (year.label.compare(label, Qt::CaseInsensitive) == 0)
            throw validationError(QStringLiteral("A financial year %1 already exists").arg(year.label));
    }
    // Comes after the checks on the request, so a refused one leaves the current year open.
    // Afterwards the year added below is the only open one.
    for (DemoFinancialYear& year : books.financialYears) {
        if (year.status == QLatin1String("OPEN"))
            closeYear(year);
    }
    const QString id = QStringLiteral("fy-%1").arg(books.nextYearNumber++);
    books.financialYears.push_back({id, label, start, end, QStringLiteral("OPEN"), std::nullopt});
    return {{{"id", id.toStdString()}}, 201};
}

JsonReply closeYearRoute(DemoState& state, const QString& yearId, const QHttpServerRequest& request)
{
    DemoFinancialYear& year = requireYear(adminBooks(state, request), yearId);
    // Refusing a second close keeps the first closing time.
    if (year.status != QLatin1String("OPEN"))
        throw validationError(QStringLiteral("%1 is already closed").arg(year.label));
    closeYear(year);
    return {yearJson(year)};
}

JsonReply listSeries(DemoState& state, const QString& yearId, const QHttpServerRequest& request)
{
    DemoBooks& books = adminBooks(state, request);
    // Called for its 404 alone; without it an unknown year would look like one with no series.
    requireYear(books, yearId);
    Json list = Json::array();
    for (const DemoDocumentSeries& series : books.documentSeries) {
        if (series.financialYearId == yearId)
            list.push_back(seriesJson(series));
    }
    return {{{"document_series", std::move(list)}}};
}

JsonReply createSeries(DemoState& state, const QString& yearId, const QHttpServerRequest& request)
{
    DemoBooks& books = adminBooks(state, request);
    const DemoFinancialYear& year = requireYear(books, yearId);
    if (year.status != QLatin1String("OPEN"))
        throw validationError(QStringLiteral("%1 is closed: no further documents can be posted against it").arg(year.label));
    const Json body = requestObject(request);
    const QString type = requireText(body, "document_type");
    // The match is exact and case-sensitive: invoice is refused where INVOICE passes.
    if (!documentTypes.contains(type))
        throw validationError(QStringLiteral("Unknown document type %1").arg(type));
    const QString prefix = requireText(body, "prefix").trimmed();
    if (prefix.isEmpty())
        throw validationError(QStringLiteral("A series needs a prefix"));
    const qint64 start = requireWhole(body, "starting_number", 1, std::numeric_limits<qint64>::max());
    // The range of 1 to 10 makes the narrowing to int lossless.
    const int padding = int(requireWhole(body, "padding", 1, 10));
    // Adding a second INVOICE series to a year thus retires the first, which keeps its row and its
    // next number.
    const DemoDocumentSeries& series = addSeries(books, yearId, type, prefix, start, padding);
    return {{{"id", series.id.toStdString()}}, 201};
}

JsonReply seedDefaults(DemoState& state, const QString& yearId, const QHttpServerRequest& request)
{
    DemoBooks& books = adminBooks(state, request);
    const DemoFinancialYear& year = requireYear(books, yearId);
    if (year.status != QLatin1String("OPEN"))
        throw validationError(QStringLiteral("%1 is closed: no further documents can be posted against it").arg(year.label));
    const QString labelPrefix = requireText(requestObject(request), "label_prefix").trimmed();
    Json created = Json::array();
    for (qsizetype i = 0; i < documentTypes.size(); ++i) {
        // An inactive series does not cover its type, so a type whose series was switched off gets
        // a fresh one. A repeat call finds each type covered and returns an empty list, still with
        // 201.
        const bool covered = std::any_of(books.documentSeries.begin(), books.documentSeries.end(), [&](const auto& s) {
            return s.financialYearId == yearId && s.documentType == documentTypes[i] && s.active;
        });
        if (covered)
            continue;
        // For INVOICE a blank label gives INV- and the label 25-26 gives INV-25-26-.
        const QString prefix = labelPrefix.isEmpty() ? seedCodes[i] + "-" : seedCodes[i] + "-" + labelPrefix + "-";
        // Each seeded series starts at 1 with padding 5. It is turned into JSON at once, so no
        // reference to it is held while the next one is appended.
        created.push_back(seriesJson(addSeries(books, yearId, documentTypes[i], prefix, 1, 5)));
    }
    return {{{"created", std::move(created)}}, 201};
}

JsonReply setSeriesActive(DemoState& state, const QString& seriesId, const QHttpServerRequest& request)
{
    DemoBooks& books = adminBooks(state, request);
    DemoDocumentSeries* series = books.findSeries(seriesId);
    if (!series)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No document series %1").arg(seriesId)};
    const Json body = requestObject(request);
    const bool active = requireFlag(body, "active");
    // Switching a series on goes through activate and switches its rivals off; switching it off
    // touches this one alone and can leave the type without an active series in that year.
    if (active)
        activate(books, *series);
    else
        series->active = false;
    return {seriesJson(*series)};
}

}  // namespace

void addFinancialYearRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    // The callbacks hold state by reference, so it must outlive the server's routes. Paths with a
    // placeholder hand that segment over as the id.
    addRoute(server, Method::Get, "/api/v1/financial-years",
             [&state](const QHttpServerRequest& request) { return listYears(state, request); });
    addRoute(server, Method::Post, "/api/v1/financial-years",
             [&state](const QHttpServerRequest& request) { return createYear(state, request); });
    addRoute<QString>(server, Method::Post, "/api/v1/financial-years/<arg>/close",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return closeYearRoute(state, id, request);
                      });
    addRoute<QString>(server, Method::Get, "/api/v1/financial-years/<arg>/document-series",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return listSeries(state, id, request);
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/financial-years/<arg>/document-series",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return createSeries(state, id, request);
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/financial-years/<arg>/document-series/seed-defaults",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return seedDefaults(state, id, request);
                      });
    addRoute<QString>(server, Method::Post, "/api/v1/document-series/<arg>/status",
                      [&state](const QString& id, const QHttpServerRequest& request) {
                          return setSeriesActive(state, id, request);
                      });
}

}  // namespace trovel::demo

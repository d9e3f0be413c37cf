/*
 * Keeps a shop's financial years, numbered document series and daily cash records, and seeds them
 * around a given moment. Years run from April to March, and one helper turns a date into its
 * starting year for the labels, the spans and the seed. Document numbers come from the open year's
 * active series, so a year has to be open and have a series for the document type before a number
 * can be taken.
 */
#include "books_data.h"

#include "http_error.h"

#include <algorithm>

namespace trovel::demo {

namespace {

// Gives the first match, or null when there is none. The pointer leads into the vector, so adding
// or removing records can invalidate it.
template <class Record>
Record* findById(std::vector<Record>& records, const QString& id)
{
    const auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
    return found == records.end() ? nullptr : &*found;
}

// January to March belong to the year that began the previous April: 31 March 2026 gives 2025, 1
// April 2026 gives 2026.
int yearStartingIn(const QDate& date) { return date.month() >= 4 ? date.year() : date.year() - 1; }

// "2026-27", as invoice numbers carry the year.
QString yearInNumbers(int startYear)
{
    // The second year is cut to two digits and zero-padded, so 2008 gives "2008-09" and 2099 gives
    // "2099-00".
    return QStringLiteral("%1-%2").arg(startYear).arg((startYear + 1) % 100, 2, 10, QLatin1Char('0'));
}

// Leaves the closing time unset, so a caller making a closed year has to fill it in.
DemoFinancialYear yearStarting(int startYear, const QString& status)
{
    const QDate start(startYear, 4, 1);
    return {QStringLiteral("fy-%1").arg(startYear), financialYearLabel(start), start, QDate(startYear + 1, 3, 31),
            status, std::nullopt};
}

// The amounts are stored as given and nothing is calculated, so callers must keep them consistent:
// expected is opening plus sales minus refunds, and variance is actual minus expected. Day 2 below
// has 2000 + 9680 - 1580 = 10100, and 10087.50 counted leaves -12.50.
DemoCashDay closedDay(int number, const QDate& date, const char* opening, const char* sales, const char* refunds,
                      const char* expected, const char* actual, const char* variance, const char* reason)
{
    DemoCashDay day;
    day.sessionId = QStringLiteral("eod-%1").arg(number);
    day.businessDate = date;
    day.openingCash = QString::fromLatin1(opening);
    day.status = QStringLiteral("CLOSED");
    day.reckoning = DemoCashReckoning{sales,  refunds, expected, actual, variance, QString::fromUtf8(reason),
                                      QDateTime(date, QTime(20, 15)).toUTC()};
    return day;
}

}  // namespace

DemoCashDay* DemoBooks::cashDayOf(const QDate& businessDate)
{
    const auto found = std::find_if(cashDays.begin(), cashDays.end(),
                                    [&](const DemoCashDay& day) { return day.businessDate == businessDate; });
    return found == cashDays.end() ? nullptr : &*found;
}

// Each call uses up a number, even if the caller then fails to create its document. The seeded GRN
// series at 58 gives "GRN/2026-27/00058" in that year and moves on to 59. Padding is a minimum
// width, so longer numbers are printed in full.
QString DemoBooks::takeNumber(const QString& documentType)
{
    const auto open = std::find_if(financialYears.begin(), financialYears.end(),
                                   [](const DemoFinancialYear& year) { return year.status == QLatin1String("OPEN"); });
    // With no open year nothing matches, because the first test stops before open is dereferenced.
    // That case and a missing or inactive series share the error below.
    const auto series = std::find_if(documentSeries.begin(), documentSeries.end(), [&](const DemoDocumentSeries& s) {
        return open != financialYears.end() && s.financialYearId == open->id && s.documentType == documentType
               && s.active;
    });
    if (series == documentSeries.end())
        throw validationError(QStringLiteral("The open financial year has no active %1 series").arg(documentType));
    return series->prefix + QStringLiteral("%1").arg(series->nextNumber++, series->padding, 10, QLatin1Char('0'));
}

DemoFinancialYear* DemoBooks::findYear(const QString& id) { return findById(financialYears, id); }
DemoDocumentSeries* DemoBooks::findSeries(const QString& id) { return findById(documentSeries, id); }

QString financialYearSpan(const QDate& date)
{
    const int start = yearStartingIn(date);
    return QStringLiteral("%1-%2").arg(start).arg((start + 1) % 100, 2, 10, QLatin1Char('0'));
}

// Shortens both years to two digits: any date from April 2026 to March 2027 gives "FY2627".
QString financialYearLabel(const QDate& date)
{
    const int start = yearStartingIn(date);
    return QStringLiteral("FY%1%2").arg(start % 100, 2, 10, QLatin1Char('0')).arg((start + 1) % 100, 2, 10,
                                                                               QLatin1Char('0'));
}

DemoBooks seededBooks(const QDateTime& now, int nextInvoiceNumber)
{
    // The local date decides, since near midnight the UTC date can differ and on 1 April would
    // select another financial year.
    const QDate today = now.toLocalTime().date();
    const int current = yearStartingIn(today);
    DemoBooks books;
    DemoFinancialYear last = yearStarting(current - 1, QStringLiteral("CLOSED"));
    last.closedAt = QDateTime(QDate(current, 4, 1), QTime(9, 0)).toUTC();
    // The order matters: the ids read below take index 0 as last year and index 1 as this year.
    books.financialYears = {last, yearStarting(current, QStringLiteral("OPEN"))};
    books.nextYearNumber = current + 1;

    const QString lastYear = books.financialYears[0].id;
    const QString thisYear = books.financialYears[1].id;
    const QString lastInNumbers = yearInNumbers(current - 1);
    const QString thisInNumbers = yearInNumbers(current);
    // This year's invoices continue from the shop's counter; DEBIT_NOTE, PO and CONTRA have no
    // series yet, so "Seed Defaults" has something to add.
    books.documentSeries = {
        {"ser-1", lastYear, "INVOICE", "SMF/" + lastInNumbers + "/", 1842, 5, true},
        {"ser-2", lastYear, "RECEIPT", "RCP/" + lastInNumbers + "/", 311, 5, true},
        {"ser-3", lastYear, "RETURN", "SR/" + lastInNumbers + "/", 27, 5, true},
        {"ser-4", thisYear, "INVOICE", "SMF/" + thisInNumbers + "/", nextInvoiceNumber, 5, true},
        {"ser-5", thisYear, "CREDIT_NOTE", "CN/" + thisInNumbers + "/", 1, 4, true},
        {"ser-6", thisYear, "GRN", "GRN/" + thisInNumbers + "/", 58, 5, true},
        {"ser-7", thisYear, "RECEIPT", "RCP/" + thisInNumbers + "/", 96, 5, true},
        {"ser-8", thisYear, "RETURN", "SR/" + thisInNumbers + "/", 2, 5, true},
        {"ser-9", thisYear, "RETURN", "RET-" + thisInNumbers + "-", 1, 3, false},
    };
    // Follows ser-9, the last id used above. That series is inactive, so takeNumber draws RETURN
    // numbers from ser-8.
    books.nextSeriesNumber = 10;

    books.cashDays = {
        closedDay(1, today.addDays(-3), "2000", "18450.00", "0.00", "20450.00", "20450.00", "0.00", ""),
        closedDay(2, today.addDays(-2), "2000", "9680.00", "1580.00", "10100.00", "10087.50", "-12.50",
                  "Short by a coin roll"),
        closedDay(3, today.addDays(-1), "1500", "21305.00", "0.00", "22805.00", "22805.00", "0.00", ""),
    };
    // Follows eod-3. Today has no record yet, so cashDayOf gives null for it on fresh books.
    books.nextCashDayNumber = 4;
    return books;
}

}  // namespace trovel::demo

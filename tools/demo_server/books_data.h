#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace trovel::demo {

// Cash paid into or out of the drawer during a day. Amounts are decimal text with two decimals.
struct DemoCashMovement {
    QString id;
    QString movementType;  // EXPENSE, PAYOUT, WITHDRAWAL, ADJUSTMENT or DEPOSIT
    QString direction;     // IN or OUT
    QString amount;
    QString reason;  // empty when none
    QDateTime createdAt;
};

// What the server reckoned when a day was closed.
struct DemoCashReckoning {
    QString cashSales;
    QString cashRefunds;
    QString expectedCash;
    QString actualCash;
    QString variance;
    QString varianceReason;  // empty when the count matched
    QDateTime closedAt;
};

// One business day's cash drawer. While it is open its figures are counted afresh from the
// day's invoices, refunds and movements; a close keeps them, for the cash-day history.
struct DemoCashDay {
    QString sessionId;
    QDate businessDate;  // local
    QString openingCash;
    QString status;  // OPEN or CLOSED
    std::vector<DemoCashMovement> movements;
    std::optional<DemoCashReckoning> reckoning;  // set while CLOSED
    QString reopenReason;  // the last one; empty when never reopened
};

struct DemoFinancialYear {
    QString id;
    QString label;  // FY2627 for April 2026 to March 2027
    QDate startDate;
    QDate endDate;
    QString status;  // OPEN or CLOSED
    std::optional<QDateTime> closedAt;
};

struct DemoDocumentSeries {
    QString id;
    QString financialYearId;
    QString documentType;
    QString prefix;
    qint64 nextNumber = 1;
    int padding = 5;
    bool active = true;
};

// The shop's books: its cash days, oldest first, and its financial years with their series.
struct DemoBooks {
    std::vector<DemoCashDay> cashDays;
    int nextCashDayNumber = 1;
    int nextMovementNumber = 1;
    std::vector<DemoFinancialYear> financialYears;  // oldest first
    std::vector<DemoDocumentSeries> documentSeries;
    int nextYearNumber = 1;
    int nextSeriesNumber = 1;

    DemoCashDay* cashDayOf(const QDate& businessDate);
    // The next number of the open year's active series of the type ("SMF/2025-26/00004"), which
    // the series then moves past; refused when the open year has no such series.
    QString takeNumber(const QString& documentType);
    DemoFinancialYear* findYear(const QString& id);
    DemoDocumentSeries* findSeries(const QString& id);
};

// The financial year label of a date: FY2627 from April 2026 to March 2027.
QString financialYearLabel(const QDate& date);
// The year that holds date as documents number it: "2025-26".
QString financialYearSpan(const QDate& date);
// The books a shop starts with: last year closed and this year open with their series, and the
// cash days of the last few days closed.
DemoBooks seededBooks(const QDateTime& now, int nextInvoiceNumber);

}  // namespace trovel::demo

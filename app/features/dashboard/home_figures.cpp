/*
 * Turns the raw dashboard figures into what the home screen displays: a list of alert rows and
 * three cards. Both functions depend on nothing but the struct they are given, so either can be
 * called at any time and as often as the figures change. A count of zero drops its alert, while a
 * figure without a value leaves a placeholder on its card, so the cards keep their number and
 * order.
 */
#include "features/dashboard/home_figures.h"

#include "core/format/number_format.h"

#include <QStringList>

namespace trovel {

std::vector<HomeAlert> homeAlerts(const HomeFigures& figures)
{
    std::vector<HomeAlert> alerts;
    if (figures.pendingSales > 0)
        alerts.push_back({HomeAlertKind::queuedSales,
                          QString::number(figures.pendingSales) + QStringLiteral(" offline sale(s) waiting for server sync."),
                          false, QStringLiteral("Sync Now")});
    if (figures.expiringBatches > 0)
        alerts.push_back({HomeAlertKind::expiringBatches,
                          QString::number(figures.expiringBatches) +
                              QStringLiteral(" inventory batch(es) expiring within 30 days."),
                          true, QStringLiteral("View Batches")});
    // Both stock counts share one row: 2 out and 5 low gives "2 product(s) out of stock · 5
    // running low". With low stock alone the row still appears, but is not critical.
    QStringList stock;
    if (figures.outOfStockProducts > 0)
        stock << QString::number(figures.outOfStockProducts) + QStringLiteral(" product(s) out of stock");
    if (figures.lowStockProducts > 0)
        stock << QString::number(figures.lowStockProducts) + QStringLiteral(" running low");
    if (!stock.isEmpty())
        alerts.push_back({HomeAlertKind::stock, stock.join(QStringLiteral(" · ")), figures.outOfStockProducts > 0,
                          QStringLiteral("Manage Stock")});
    return alerts;
}

std::array<KeyFigure, 3> keyFigures(const HomeFigures& figures)
{
    const QString none = QStringLiteral("—");
    KeyFigure sales{QStringLiteral("Today's Gross Sales"), none, QStringLiteral("No sales yet")};
    // A loaded summary replaces both texts, so a day with no invoices reads "0 invoices
    // finalized", not "No sales yet".
    if (figures.todaySummary) {
        sales.value = money(figures.todaySummary->grossSales);
        sales.caption = QString::number(figures.todaySummary->invoiceCount) + QStringLiteral(" invoices finalized");
    }
    KeyFigure receivables{QStringLiteral("Customer Receivables"),
                          figures.receivablesTotal ? money(figures.receivablesTotal) : none,
                          QStringLiteral("All accounts healthy")};
    if (figures.overLimitCustomers > 0) {
        receivables.caption = QString::number(figures.overLimitCustomers) + QStringLiteral(" over credit limit");
        receivables.alert = true;
    }
    KeyFigure cash{QStringLiteral("Cash Session (EOD)"), figures.cashDayNotOpened ? QStringLiteral("Not Opened") : none,
                   QStringLiteral("Open morning till")};
    // A session outranks the not-opened flag, as it overwrites the value and caption set above.
    if (figures.cashSession) {
        cash.value = money(figures.cashSession->openingCash) + QStringLiteral(" Float");
        cash.caption = QStringLiteral("Status: ") + figures.cashSession->status;
    }
    return {sales, receivables, cash};
}

}  // namespace trovel

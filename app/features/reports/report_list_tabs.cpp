/*
 * Supplies the three list reports to the shared list page. For each report a loader coroutine
 * awaits the records, turns them into cards and pairs these with a function that builds the CSV
 * from the same records. The tab classes add no behaviour of their own: their constructors hand
 * the texts and the loader to ReportListTab, which loads, shows and exports. The card builders
 * need neither network nor widgets, so they can be called with records alone.
 */
#include "features/reports/report_list_tabs.h"

#include "core/format/date_format.h"
#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "features/reports/report_look.h"
#include "shared/reports/reports_api.h"

namespace trovel {

namespace {

// The colour is taken by value, so fading it to 40 % opacity leaves the theme's colour as it was.
QColor faded(QColor colour)
{
    colour.setAlphaF(0.4);
    return colour;
}

QCoro::Task<LoadedReport> loadStockOnHand(ApiClient& api)
{
    // The temporary ReportsApi lives to the end of the full expression, and so across the
    // suspension; the client behind the reference must outlive the request too.
    std::vector<StockOnHandLine> lines = co_await ReportsApi(api).stockOnHand();
    // The lambda keeps its own copy of the records. The local vector ends with this coroutine,
    // while the export may be asked for long afterwards, so a capture by reference would dangle.
    co_return LoadedReport{stockOnHandCards(lines),
                           [lines](QDate today) { return stockOnHandExport(lines, today); }};
}

QCoro::Task<LoadedReport> loadCustomerBalances(ApiClient& api)
{
    std::vector<CustomerBalance> customers = co_await ReportsApi(api).customerBalances();
    co_return LoadedReport{customerBalanceCards(customers),
                           [customers](QDate today) { return customerBalancesExport(customers, today); }};
}

QCoro::Task<LoadedReport> loadEodHistory(ApiClient& api)
{
    std::vector<EodHistoryEntry> days = co_await ReportsApi(api).eodHistory();
    co_return LoadedReport{eodHistoryCards(days), [days](QDate today) { return eodHistoryExport(days, today); }};
}

}  // namespace

std::vector<ReportCard> stockOnHandCards(const std::vector<StockOnHandLine>& lines)
{
    std::vector<ReportCard> cards;
    cards.reserve(lines.size());
    for (const StockOnHandLine& line : lines) {
        ReportCard card;
        // The prefix and the record's id make the key that rowOf looks up: product "p7" becomes
        // "stock_p7".
        card.key = QStringLiteral("stock_") + line.productId;
        card.avatarIcon = QStringLiteral("inventory_2");
        card.avatarGradient = stockAvatarGradient(line.name);
        card.title = line.name;
        card.chips = {line.sku, QString::number(line.batchCount) + QStringLiteral(" batch(es)")};
        // Without an expiry the card has two chips, with one it has three.
        if (line.nearestExpiry)
            card.chips << QStringLiteral("nearest expiry ") + formatDate(*line.nearestExpiry);
        card.figure = line.totalAvailable.toPlainString();
        card.figureColor = AppColors::primary;
        // The warning follows the record's own flag and is not worked out from the expiry date
        // here. Badge and border are set together; otherwise both keep their empty defaults.
        if (line.expiringWithin30Days) {
            card.badge = QStringLiteral("Expiring soon");
            card.border = faded(AppColors::pending);
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<ReportCard> customerBalanceCards(const std::vector<CustomerBalance>& customers)
{
    std::vector<ReportCard> cards;
    cards.reserve(customers.size());
    for (const CustomerBalance& customer : customers) {
        ReportCard card;
        card.key = QStringLiteral("balance_") + customer.customerId;
        // The avatar shows the first letter in upper case, "anna" giving "A". An empty name falls
        // back to "C", so the avatar is not blank.
        card.avatarLetter = customer.name.isEmpty() ? QStringLiteral("C") : customer.name.left(1).toUpper();
        card.avatarGradient = balanceAvatarGradient(customer.name);
        card.title = customer.name;
        card.subtitle = QStringLiteral("Limit: ") + money(customer.creditLimit);
        card.figure = money(customer.balance);
        // One answer drives both the figure's colour and the border, so the two cannot disagree.
        // Unlike an expiring product, an account over its limit gets no badge.
        const bool over = customer.isOverLimit();
        card.figureColor = over ? AppColors::error : AppColors::mainText;
        if (over)
            card.border = faded(AppColors::error);
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<ReportCard> eodHistoryCards(const std::vector<EodHistoryEntry>& days)
{
    std::vector<ReportCard> cards;
    cards.reserve(days.size());
    for (const EodHistoryEntry& day : days) {
        ReportCard card;
        // Two cash days of one date share a key, as the server sends them.
        card.key = QStringLiteral("eod_history_") + formatDate(day.businessDate);
        // No gradient is set for a cash day, which selects the plain avatar ground.
        card.avatarIcon = QStringLiteral("point_of_sale");
        card.title = formatDate(day.businessDate);
        card.subtitle = day.status + QStringLiteral(" · Expected ") + money(day.expectedCash);
        // A day without a variance keeps an empty figure and a default, invalid QColor, so code
        // that reads the colour should look at the figure first. A variance of zero is a value and
        // is shown.
        if (day.variance) {
            card.figure = money(*day.variance);
            card.figureColor = cashVarianceColor(*day.variance);
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

// The texts fill ReportListTab::Texts by position: list key, export key, empty text, count suffix.
// All four are strings, so a swapped pair would still compile. The suffix starts with a space
// because it is joined directly to the number.
StockOnHandTab::StockOnHandTab(AppServices& services, QWidget* parent)
    : ReportListTab(services,
                    {QStringLiteral("stock_list"), QStringLiteral("stock_export_csv_button"),
                     QStringLiteral("No stock on hand"), QStringLiteral(" items in stock")},
                    loadStockOnHand, parent)
{
}

CustomerBalancesTab::CustomerBalancesTab(AppServices& services, QWidget* parent)
    : ReportListTab(services,
                    {QStringLiteral("balances_list"), QStringLiteral("balances_export_csv_button"),
                     QStringLiteral("No outstanding balances"), QStringLiteral(" receivables accounts")},
                    loadCustomerBalances, parent)
{
}

EodHistoryTab::EodHistoryTab(AppServices& services, QWidget* parent)
    : ReportListTab(services,
                    {QStringLiteral("eod_history_list"), QStringLiteral("eod_export_csv_button"),
                     QStringLiteral("No EOD sessions in this range"), QStringLiteral(" recorded cash sessions")},
                    loadEodHistory, parent)
{
}

}  // namespace trovel

// The shop's cash day: today's session with the cash the server expects in the drawer, counted
// from today's cash sales and cash refunds and the day's movements; open, movements, the blind
// close that wants a reason for any variance, and the reopen for a correction. Closed days stay
// in the shop's books for the cash-day history.
#include "add_route.h"
#include "cash_day_json.h"
#include "demo_amount.h"
#include "demo_routes.h"
#include "request_reading.h"
#include "shop_caller.h"

#include <QDate>
#include <QStringList>

namespace trovel::demo {

namespace {

// Serves a shop's cash session for the current local day. Each handler resolves the caller, looks
// up today's DemoCashDay in the shop's books and answers in JSON. While a day is open, its figures
// are counted afresh from invoices, refunds and movements on each read; closing stores them in the
// day's reckoning, and reopening drops that reckoning so live counting resumes. Movements and
// closing need an open day. Money is summed as whole paise and kept or sent as decimal text.
const QStringList outTypes{"EXPENSE", "PAYOUT", "WITHDRAWAL", "ADJUSTMENT"};
// ADJUSTMENT stands in both lists, so a correction may go either way, while DEPOSIT is accepted
// for IN alone and the remaining types for OUT alone.
const QStringList inTypes{"DEPOSIT", "ADJUSTMENT"};

// The business date follows the server's local clock, so a new session can be opened once local
// midnight has passed.
QDate today() { return QDateTime::currentDateTime().date(); }

std::string fixed(qint64 paise) { return formatFixed(paise, moneyScale).toStdString(); }

// Stamps are turned into local time before their date is taken, to match today(). On a server at
// UTC+5:30, a sale stamped 20:00 UTC on 9 March counts for 10 March.
bool sameLocalDay(const QDateTime& time, const QDate& day) { return time.toLocalTime().date() == day; }

struct DayFigures {
    qint64 sales = 0;
    qint64 refunds = 0;
    qint64 expected = 0;
};

// Opening cash 500.00, cash sales 1200.00, cash refunds 100.00 and one OUT movement of 50.00 give
// 50000 + 120000 - 10000 - 5000 = 155000 paise expected. Both the invoice and the refund list are
// scanned in full, so the cost grows with the shop's history.
DayFigures countDay(const DemoShop& shop, const DemoCashDay& day)
{
    DayFigures figures;
    for (const DemoInvoice& invoice : shop.invoices) {
        if (!sameLocalDay(invoice.finalizedAt, day.businessDate))
            continue;
        for (const DemoTender& tender : invoice.tenders) {
            if (tender.method == QLatin1String("CASH"))
                figures.sales += paiseOf(tender.amount);
        }
    }
    for (const DemoRefund& refund : shop.refunds) {
        if (refund.method == QLatin1String("CASH") && sameLocalDay(refund.refundedAt, day.businessDate))
            figures.refunds += paiseOf(refund.amount);
    }
    qint64 moved = 0;
    // Any direction other than IN is subtracted, which holds because recordMovement lets nothing
    // but IN and OUT through.
    for (const DemoCashMovement& movement : day.movements)
        moved += movement.direction == QLatin1String("IN") ? paiseOf(movement.amount) : -paiseOf(movement.amount);
    figures.expected = paiseOf(day.openingCash) + figures.sales - figures.refunds + moved;
    return figures;
}


Json movementJson(const DemoCashMovement& movement)
{
    Json json{{"id", movement.id.toStdString()},
              {"movement_type", movement.movementType.toStdString()},
              {"direction", movement.direction.toStdString()},
              {"amount", movement.amount.toStdString()},
              {"reason", nullptr},
              {"created_at", isoUtc(movement.createdAt)}};
    if (!movement.reason.isEmpty())
        json["reason"] = movement.reason.toStdString();
    return json;
}

// Gives a reference into the shop's books, so a handler's changes to it are changes to the stored
// day. With no session today the request ends in a 404.
DemoCashDay& todaysDay(DemoShop& shop)
{
    DemoCashDay* day = shop.books.cashDayOf(today());
    if (!day)
        throw HttpError{404, "NOT_FOUND", QStringLiteral("No cash session has been opened for today")};
    return *day;
}

// Gate for the handlers that change an open day: a closed one is refused until reopenSession has
// set it back to OPEN.
DemoCashDay& todaysOpenDay(DemoShop& shop)
{
    DemoCashDay& day = todaysDay(shop);
    if (day.status != QLatin1String("OPEN"))
        throw validationError(QStringLiteral("Today's cash session is closed; reopen it for a correction"));
    return day;
}

// Plain or two-decimal amount text, at most two decimals.
qint64 requireAmount(const Json& body, const char* key, bool zeroAllowed)
{
    // Unreadable text and negative numbers are refused in both modes; zeroAllowed decides about 0,
    // which suits an empty drawer but not a movement.
    const std::optional<qint64> amount = parseUnits(requireText(body, key), moneyScale);
    if (!amount || *amount < 0 || (!zeroAllowed && *amount == 0))
        throw validationError(QStringLiteral("\"%1\" must be an amount %2 with at most two decimals")
                                  .arg(QLatin1String(key), QLatin1String(zeroAllowed ? "of zero or more" : "above zero")));
    return *amount;
}

JsonReply getSession(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    return {cashDaySessionJson(caller.shop, todaysDay(caller.shop))};
}

JsonReply openSession(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "cash.eod_close");
    DemoBooks& books = caller.shop.books;
    const qint64 opening = requireAmount(requestObject(request), "opening_cash", true);
    // One session per business date: a closed day also blocks a second opening, and the message
    // sends the user to reopen instead.
    if (const DemoCashDay* day = books.cashDayOf(today()))
        throw validationError(day->status == QLatin1String("OPEN")
                                  ? QStringLiteral("A cash session is already open for today")
                                  : QStringLiteral("Today's cash session is closed; reopen it for a correction"));
    DemoCashDay day;
    day.sessionId = QStringLiteral("eod-%1").arg(books.nextCashDayNumber++);
    day.businessDate = today();
    day.openingCash = formatFixed(opening, moneyScale);
    day.status = QStringLiteral("OPEN");
    books.cashDays.push_back(day);
    return {{{"session_id", day.sessionId.toStdString()}}, 201};
}

JsonReply listMovements(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    Json movements = Json::array();
    for (const DemoCashMovement& movement : todaysDay(caller.shop).movements)
        movements.push_back(movementJson(movement));
    return {{{"movements", std::move(movements)}}};
}

JsonReply recordMovement(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "cash.eod_close");
    DemoCashDay& day = todaysOpenDay(caller.shop);
    const Json body = requestObject(request);
    const QString type = requireText(body, "movement_type");
    const QString direction = requireText(body, "direction");
    // The direction picks the list the type must be in: EXPENSE with OUT passes, EXPENSE with IN
    // is refused. A null pointer marks an unknown direction and must be caught before the list is
    // used.
    const QStringList* types = direction == QLatin1String("IN")    ? &inTypes
                               : direction == QLatin1String("OUT") ? &outTypes
                                                                   : nullptr;
    if (!types)
        throw validationError(QStringLiteral("\"direction\" must be IN or OUT"));
    if (!types->contains(type))
        throw validationError(QStringLiteral("%1 is not a cash %2 movement").arg(type, direction));
    const qint64 amount = requireAmount(body, "amount", false);
    // The number is drawn after direction, type and amount have passed, so those refusals use none
    // up. The amount is rewritten at money scale, so 50 is kept as 50.00.
    DemoCashMovement movement{QStringLiteral("mov-%1").arg(caller.shop.books.nextMovementNumber++),
                              type,
                              direction,
                              formatFixed(amount, moneyScale),
                              optionalText(body, "reason").value_or(QString()).trimmed(),
                              QDateTime::currentDateTimeUtc()};
    day.movements.push_back(movement);
    return {movementJson(movement), 201};
}

JsonReply closeSession(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "cash.eod_close");
    DemoCashDay& day = todaysOpenDay(caller.shop);
    const Json body = requestObject(request);
    const qint64 actual = requireAmount(body, "actual_cash", true);
    const QString reason = optionalText(body, "variance_reason").value_or(QString()).trimmed();
    // Counted from the books at the moment of closing; the client sends its count but has no say
    // in the expected figure.
    const DayFigures figures = countDay(caller.shop, day);
    // Positive means more cash than expected, negative means less: 1540.00 counted against 1550.00
    // gives -1000 paise.
    const qint64 variance = actual - figures.expected;
    // The reason was trimmed above, so blanks do not count as one. This test must stay ahead of
    // the status change, or a refused close would leave the day closed without a reckoning.
    if (variance != 0 && reason.isEmpty())
        throw validationError(QStringLiteral("A variance reason is required: the count differs from the expected cash"));
    day.status = QStringLiteral("CLOSED");
    // Freezes the figures as text: cashDaySessionJson reads these while the day stays closed, so
    // later sales or refunds do not shift them.
    day.reckoning = DemoCashReckoning{formatFixed(figures.sales, moneyScale),
                                      formatFixed(figures.refunds, moneyScale),
                                      formatFixed(figures.expected, moneyScale),
                                      formatFixed(actual, moneyScale),
                                      formatFixed(variance, moneyScale),
                                      reason,
                                      QDateTime::currentDateTimeUtc()};
    caller.shop.recordAudit({{}, caller.user.displayName, "EOD_CLOSED", "EOD_SESSION", day.sessionId, reason,
                             QString::fromStdString(Json{{"status", "CLOSED"},
                                                         {"counted_cash", fixed(actual)},
                                                         {"variance", fixed(variance)}}
                                                        .dump()),
                             {}});
    return {{{"session_id", day.sessionId.toStdString()},
             {"expected_cash", fixed(figures.expected)},
             {"actual_cash", fixed(actual)},
             {"variance", fixed(variance)}}};
}

JsonReply reopenSession(DemoState& state, const QHttpServerRequest& request)
{
    const ShopCaller caller = requireShopCaller(state, request);
    requirePermission(caller, "cash.eod_close");
    DemoCashDay& day = todaysDay(caller.shop);
    if (day.status == QLatin1String("OPEN"))
        throw validationError(QStringLiteral("Today's cash session is already open"));
    const QString reason = requireText(requestObject(request), "reason").trimmed();
    if (reason.isEmpty())
        throw validationError(QStringLiteral("Say why the day is reopened"));
    day.status = QStringLiteral("OPEN");
    // Without this the session would keep showing the old closing figures, since
    // cashDaySessionJson goes by the reckoning and not by the status.
    day.reckoning.reset();
    day.reopenReason = reason;
    return {cashDaySessionJson(caller.shop, day)};
}

}  // namespace

// A stored reckoning wins over a live count. Without one, actual cash and variance are null,
// because no count of the drawer stands for the day.
Json cashDaySessionJson(const DemoShop& shop, const DemoCashDay& day)
{
    Json session{{"session_id", day.sessionId.toStdString()},
                 {"business_date", isoUtc(day.businessDate.startOfDay())},
                 {"opening_cash", fixed(paiseOf(day.openingCash))}};
    if (day.reckoning) {
        session["cash_sales"] = day.reckoning->cashSales.toStdString();
        session["cash_refunds"] = day.reckoning->cashRefunds.toStdString();
        session["expected_cash"] = day.reckoning->expectedCash.toStdString();
        session["actual_cash"] = day.reckoning->actualCash.toStdString();
        session["variance"] = day.reckoning->variance.toStdString();
    } else {
        const DayFigures figures = countDay(shop, day);
        session["cash_sales"] = fixed(figures.sales);
        session["cash_refunds"] = fixed(figures.refunds);
        session["expected_cash"] = fixed(figures.expected);
        session["actual_cash"] = nullptr;
        session["variance"] = nullptr;
    }
    session["status"] = day.status.toStdString();
    return session;
}

void addEodRoutes(QHttpServer& server, DemoState& state)
{
    using Method = QHttpServerRequest::Method;
    // Turns a plain handler function into a route callback. The callback keeps a reference to
    // state, which must therefore outlive the server's routes.
    const auto bind = [&state](JsonReply (*handler)(DemoState&, const QHttpServerRequest&)) {
        return [&state, handler](const QHttpServerRequest& request) { return handler(state, request); };
    };
    addRoute(server, Method::Get, "/api/v1/eod", bind(getSession));
    addRoute(server, Method::Post, "/api/v1/eod/open", bind(openSession));
    addRoute(server, Method::Get, "/api/v1/eod/cash-movements", bind(listMovements));
    addRoute(server, Method::Post, "/api/v1/eod/cash-movements", bind(recordMovement));
    addRoute(server, Method::Post, "/api/v1/eod/close", bind(closeSession));
    addRoute(server, Method::Post, "/api/v1/eod/reopen", bind(reopenSession));
}

}  // namespace trovel::demo

/*
 * Turns a finished day into a printed report and an exit code. reportDay counts the day's
 * operations, prints them beside the figures of the proxy and the till, then prints the findings.
 * It takes from untriedPaths the list of what the day never exercised, prints that too, and lets
 * it decide the exit code together with the losses, doubles, refusals and leftovers. Both
 * functions only read what they are given, so they belong after the day has ended and the books
 * have been compared.
 */
#include "soak_report.h"

#include "counter_till.h"
#include "fault_proxy.h"

#include <cstdio>
#include <map>

namespace trovel::soak {

namespace {

// The heading is a prefix repeated on each finding, not a title above them, so an empty list
// prints nothing at all.
void printFindings(const QString& heading, const QStringList& findings)
{
    for (const QString& finding : findings)
        std::printf("  %s%s\n", qPrintable(heading), qPrintable(finding));
}

}  // namespace

QStringList untriedPaths(const test::FaultProxy& proxy, const SoakDay& day, const CounterTill& till)
{
    QStringList untried;
    // A day without operations also collects the lines below about queued and given up operations,
    // since those counts stay at zero.
    if (day.operations().empty())
        untried << QStringLiteral("no operation ran");
    // First the name the proxy's booking faults are looked up by, then the words for the report. A
    // direct sale is looked up by its kindName, so the two must stay in step.
    const std::pair<QString, QString> sales[] = {{QString::fromLatin1(kindName(Kind::sale)), QStringLiteral("a direct sale")},
                                                 {counterBooking, QStringLiteral("a sale at the counter")}};
    // Value 0 of Fault is left out here and in both loops of reportDay. Each remaining fault has
    // to have met both kinds of sale: one seen only on direct sales still leaves a line for the
    // counter.
    for (int kind = 1; kind < test::faultKinds; ++kind) {
        const QString fault = QString::fromLatin1(test::faultName(test::Fault(kind)));
        for (const auto& [booking, name] : sales) {
            // Both texts go into a single arg call, which fills %1 and %2 in one pass, so a
            // percent sign inside a fault's name is not taken for a place to fill.
            if (proxy.bookingFaultCount(test::Fault(kind), booking) == 0)
                untried << QStringLiteral("no fault \"%1\" on the post of %2").arg(fault, name);
        }
    }
    int queued = 0;
    int cancelled = 0;
    int bookedThenGivenUp = 0;
    int saleBookedThenGivenUp = 0;
    // The flags are bools added as 0 or 1. The last count takes only Kind::sale, so a return given
    // up after it was booked raises bookedThenGivenUp to 1 but leaves saleBookedThenGivenUp at 0,
    // and the day is still reported as lacking such a sale.
    for (const Operation& operation : day.operations()) {
        queued += operation.queued;
        cancelled += operation.cancelled;
        bookedThenGivenUp += operation.bookedWhenGivenUp;
        saleBookedThenGivenUp += operation.kind == Kind::sale && operation.bookedWhenGivenUp;
    }
    if (queued == 0)
        untried << QStringLiteral("no direct sale queued offline");
    if (cancelled == 0)
        untried << QStringLiteral("no operation given up");
    if (bookedThenGivenUp == 0)
        untried << QStringLiteral("no operation given up after the server booked it");
    if (saleBookedThenGivenUp == 0)
        untried << QStringLiteral("no sale given up after the server booked it");

    const TillFigures& counter = till.figures();
    // The value of a CounterPath is also its index in byPath, so the enum, counterPaths and the
    // size of that array have to change together.
    for (int path = 0; path < counterPaths; ++path) {
        if (counter.byPath[std::size_t(path)] == 0)
            untried << QStringLiteral("no %1 sale at the counter").arg(QString::fromLatin1(counterPathName(CounterPath(path))));
    }
    // Counts the day must have raised above zero. The till's soldUnshown and pressedAgain are
    // printed by reportDay but not demanded here, so a day without them can still pass.
    const std::pair<int, const char*> counterRoads[] = {
        {counter.invoicesOpened, "no invoice opened by the checkout"},
        {counter.queued, "no sale queued by the checkout"},
        {counter.overrides, "no credit limit overridden at the counter"},
        {counter.editsTried, "no cart edit tried during a post"},
        {counter.panelsClosed, "no counter left during a post"},
        {day.signOutsDuringSync(), "no sign-out during a sync"},
    };
    for (const auto& [count, road] : counterRoads) {
        if (count == 0)
            untried << QString::fromLatin1(road);
    }
    return untried;
}

int reportDay(const DayOutcome& outcome, const test::FaultProxy& proxy, const SoakDay& day, const CounterTill& till)
{
    // Ordered by the enum's values, and holding only the kinds that ran: a kind with no operation
    // is missing from the line, not shown as 0.
    std::map<Kind, int> byKind;
    int cancelled = 0;
    int bookedThenGivenUp = 0;
    int queued = 0;
    for (const Operation& operation : day.operations()) {
        ++byKind[operation.kind];
        cancelled += operation.cancelled;
        bookedThenGivenUp += operation.bookedWhenGivenUp;
        queued += operation.queued;
    }
    // The bracket opened here is closed by the print that ends with the restarts. The total comes
    // from the outcome, while the breakdown is counted from the day's own list.
    std::printf("operations: %d (", outcome.operations);
    for (const auto& [kind, count] : byKind)
        std::printf("%s %d; ", kindName(kind), count);
    std::printf("%d direct sales queued offline, %d given up, %d of them booked), %d restarts\n", queued, cancelled,
                bookedThenGivenUp, outcome.restarts);

    // The last fault kind closes the bracket and ends the line, so the loop has to run at least
    // once for the line to be finished.
    std::printf("requests: %d, faults: %d (", proxy.requestCount(), proxy.faultTotal());
    for (int kind = 1; kind < test::faultKinds; ++kind)
        std::printf("%s %d, %d on bookings%s", test::faultName(test::Fault(kind)), proxy.faultCount(test::Fault(kind)),
                    proxy.bookingFaultCount(test::Fault(kind)), kind + 1 < test::faultKinds ? "; " : ")\n");

    const TillFigures& counter = till.figures();
    std::printf("sales through the real checkout: %d (", int(till.sales().size()));
    for (int path = 0; path < counterPaths; ++path)
        std::printf("%s %d%s", counterPathName(CounterPath(path)), counter.byPath[std::size_t(path)],
                    path + 1 < counterPaths ? ", " : "): ");
    std::printf("%d invoices opened, %d queued, %d sold with no invoice shown; %d credit overrides, %d presses again "
                "after a failure, %d cart edits tried during a post, %d counters left during a post, %d sign-outs "
                "during a sync\n",
                counter.invoicesOpened, counter.queued, counter.soldUnshown, counter.overrides, counter.pressedAgain,
                counter.editsTried, counter.panelsClosed, day.signOutsDuringSync());
    std::printf("faults on the checkout's posts: ");
    // Only the faults on bookings named counterBooking, where the requests line above gives the
    // count without naming a booking.
    for (int kind = 1; kind < test::faultKinds; ++kind)
        std::printf("%s %d%s", test::faultName(test::Fault(kind)), proxy.bookingFaultCount(test::Fault(kind), counterBooking),
                    kind + 1 < test::faultKinds ? ", " : "\n");

    // The sizes are cast because %d reads an int, and a container's size is a wider, unsigned
    // type.
    std::printf("sales: %d (%d direct, %d at the counter): lost %d, doubled %d, wrong content %d\n",
                int(day.sales().size() + till.sales().size()), int(day.sales().size()), int(till.sales().size()),
                outcome.sales.lost, outcome.sales.doubled, outcome.sales.wrongContent);
    std::printf("queued credit sales turned down over the limit at a sync, booked after the owner raised it: %d\n",
                day.letThroughOverLimit());
    std::printf("other operations: lost %d, doubled %d, refused %d; left in the outbox %d; uncaught errors %d\n",
                outcome.others.lost, outcome.others.doubled, day.refusals(), int(outcome.leftInOutbox.size()),
                outcome.uncaughtErrors);
    std::printf("wall time: %.1f s, seed: %u\n", outcome.wallSeconds, outcome.seed);

    printFindings(QString(), outcome.sales.findings);
    printFindings(QString(), outcome.others.findings);
    printFindings(QString(), outcome.leftInOutbox);
    printFindings(QStringLiteral("at the counter: "), till.findings());
    printFindings(QStringLiteral("unexpected dialog: "), till.otherDialogs());
    // Kept in a variable because it is used twice: printed here, and tested for the exit code
    // below.
    const QStringList untried = untriedPaths(proxy, day, till);
    printFindings(QStringLiteral("not tried: "), untried);
    // Output to a pipe or a file is held in a buffer, and a program ended by std::_Exit, as a
    // stalled StateWait does, may lose it.
    std::fflush(stdout);

    // One refusal, one sale left in the outbox or one unexpected dialog is enough to fail the day,
    // even with nothing lost or doubled.
    const bool sound = outcome.sales.lost == 0 && outcome.sales.doubled == 0 && outcome.sales.wrongContent == 0 &&
                       outcome.others.lost == 0 && outcome.others.doubled == 0 && outcome.others.findings.isEmpty() &&
                       day.refusals() == 0 && outcome.leftInOutbox.isEmpty() && outcome.uncaughtErrors == 0 &&
                       till.findings().isEmpty() && till.otherDialogs().isEmpty();
    // The && binds before the ?:, so 0 needs both halves: a day with perfect books but no sign-out
    // during a sync still gives 1.
    return sound && untried.isEmpty() ? 0 : 1;
}

}  // namespace trovel::soak

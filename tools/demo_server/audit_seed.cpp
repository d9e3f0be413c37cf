/*
 * Builds sixty audit entries whose times are counted back from the given moment, so the same
 * moment always gives the same log. The day number drives everything: its remainder by three picks
 * the kind of entry, and its remainder by four picks the names, reasons and optional fields.
 * Entries are appended oldest first, the order the audit listing relies on when it reads from the
 * back.
 */
#include "demo_data.h"

namespace trovel::demo {

std::vector<DemoAuditEntry> seededAuditLog(const QDateTime& now)
{
    const QStringList cashiers{"Priya Ramesh", "Senthil Murugan"};
    const QStringList customers{"cust-murugesan", "cust-lakshmi", "cust-ravi", "cust-selvi"};
    const QStringList reasons{"Regular customer, pays at harvest", "Dairy payout due on Friday",
                              "Owner approved over the phone", "Festival order, settles next week"};
    std::vector<DemoAuditEntry> log;
    int number = 1;
    // Fills in the id and time that callers leave empty. Ids follow the order of the calls, so
    // audit-1 is the oldest entry and audit-60 the newest.
    const auto add = [&](DemoAuditEntry entry, int hoursAgo) {
        entry.id = QStringLiteral("audit-%1").arg(number++);
        entry.createdAt = now.addSecs(-3600LL * hoursAgo);
        log.push_back(std::move(entry));
    };
    // Sixty days back, a day apart: an override, a day closed, now and then an approval.
    for (int day = 60; day >= 1; --day) {
        // Runs from 0 to 3, so it can index the four-item lists directly; the two cashiers need a
        // further remainder by two. Day 60 has turn 0 and gives inv-seed-60, the first customer
        // and a total of 1200 + 60 * 35 = 3300.00.
        const int turn = day % 4;
        if (day % 3 == 0) {
            add({{}, cashiers[turn % 2], "CREDIT_LIMIT_OVERRIDE", "INVOICE", QStringLiteral("inv-seed-%1").arg(day),
                 reasons[turn], QStringLiteral(R"({"customer_id":"%1","grand_total":"%2.00","payment_status":"CREDIT"})")
                                    .arg(customers[turn])
                                    .arg(1200 + day * 35),
                 {}},
                day * 24 + 5);
        } else if (day % 3 == 1) {
            // Turn 0 sets both the reason and the -20.00 variance, and the two must stay in step.
            // Day 52 is such a shortage, with 18000 + 52 * 110 = 23720.00 counted; day 58 has turn
            // 2 and balances.
            add({{}, "Senthil Murugan", "EOD_CLOSED", "EOD_SESSION", QStringLiteral("eod-seed-%1").arg(day),
                 turn == 0 ? QStringLiteral("Short by ₹20, change given in coins") : QString(),
                 QStringLiteral(R"({"status":"CLOSED","counted_cash":"%1.00","variance":"%2"})")
                     .arg(18000 + day * 110)
                     .arg(turn == 0 ? QStringLiteral("-20.00") : QStringLiteral("0.00")),
                 {}},
                day * 24 - 10);
        } else {
            // A system approval: no actor, and not always an entity or a record after it.
            add({{}, QString(), "CONTRA_APPROVED", "CONTRA", turn % 2 ? QStringLiteral("contra-seed-%1").arg(day) : QString(),
                 QString(), turn == 2 ? QStringLiteral(R"({"status":"APPROVED","items":2})") : QString(), {}},
                day * 24 - 2);
        }
    }
    return log;
}

}  // namespace trovel::demo

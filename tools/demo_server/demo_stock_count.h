#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace trovel::demo {

// One counted batch of a count. Quantities are thousandths (quantityScale); the expected
// quantity is what the batch held when the line was recorded.
struct DemoCountLine {
    QString id;
    QString productId;
    QString batchId;
    qint64 expected = 0;
    qint64 counted = 0;
    QString reason;  // empty when none

    qint64 variance() const { return counted - expected; }
};

// A physical count of one location: IN_PROGRESS until it is posted or cancelled.
struct DemoStockCount {
    QString id;
    QString locationId;
    QString countMode;  // CYCLE or FULL
    QString status;
    QDateTime startedAt;
    std::optional<QDateTime> completedAt;
    std::vector<DemoCountLine> lines;
};

// The shop's counts, oldest first.
struct DemoStockCounts {
    std::vector<DemoStockCount> counts;
    int nextNumber = 1;
};

}  // namespace trovel::demo

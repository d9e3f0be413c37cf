#pragma once

#include "core/json/json.h"

#include <QScrollArea>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace trovel {

// The outbox rows as tiles in a scroll area, in the order given. The tiles are made a batch at a
// time, the next batch once the list is scrolled near the end of those made, so the thousand
// rows of a long outage open as quickly as a few.
class OutboxList : public QScrollArea {
    Q_OBJECT
public:
    static constexpr std::size_t rowsPerBatch = 40;

    OutboxList(std::vector<Json> rows, std::function<void(QString)> onRetry, QWidget* parent = nullptr);

    std::size_t shownRows() const { return m_shown; }

private:
    void showMoreNearTheEnd();

    std::vector<Json> m_rows;
    std::function<void(QString)> m_onRetry;
    QVBoxLayout* m_tiles;
    std::size_t m_shown = 0;
};

}  // namespace trovel

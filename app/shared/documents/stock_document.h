#pragma once

#include "core/json/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace trovel {

// A stock document as its screen composes it: the party, the receiving location, the lines and
// the screen's optional texts (trimmed, in the screen's order). Kept whole with its pending
// post, it refills a screen reopened after a lost reply. Two documents are the same when they
// post the same body.
template <class Party, class Line>
struct StockDocument {
    std::optional<Party> party;
    std::optional<QString> locationId;
    std::vector<Line> lines;
    QStringList texts;
    Json body;

    bool operator==(const StockDocument& other) const { return body == other.body; }
};

}  // namespace trovel

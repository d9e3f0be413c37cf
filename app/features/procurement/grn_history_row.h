#pragma once

#include "core/widgets/tappable_card.h"
#include "features/procurement/grn_records.h"

namespace trovel {

// One posted note of the history: its number, and the supplier with the posting time when known.
class GrnHistoryRow : public TappableCard {
    Q_OBJECT
public:
    explicit GrnHistoryRow(GRNSummary grn, QWidget* parent = nullptr);

    static QString subtitleOf(const GRNSummary& grn);

Q_SIGNALS:
    void chosen(const QString& grnId);

private:
    GRNSummary m_grn;
};

}  // namespace trovel

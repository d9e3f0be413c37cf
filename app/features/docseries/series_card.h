#pragma once

#include "features/docseries/document_series.h"

#include "core/widgets/card_frame.h"

namespace trovel {

class SwitchButton;

// One numbering series: its type, prefix and next number, with the switch that turns it on or
// off (showing the stored state).
class SeriesCard : public CardFrame {
    Q_OBJECT
public:
    SeriesCard(const DocumentSeries& series, QWidget* parent = nullptr);

    SwitchButton* activeSwitch() const { return m_switch; }

private:
    SwitchButton* m_switch;
};

}  // namespace trovel

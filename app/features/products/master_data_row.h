#pragma once

#include "core/widgets/tappable_card.h"
#include "shared/catalogue/master_data_detail.h"

namespace trovel {

// One category or brand of the master data screen: the name over its local name (with
// " · Inactive" for an inactive entry), an edit button and an activation button. Inactive
// rows are drawn at 55 % opacity. A tap on the row edits the entry.
class MasterDataRow : public TappableCard {
    Q_OBJECT
public:
    explicit MasterDataRow(const MasterDataDetail& entry, QWidget* parent = nullptr);

    // The line under the name: "X", "X · Inactive", "Inactive" or empty.
    static QString subtitleOf(const MasterDataDetail& entry);

Q_SIGNALS:
    void editClicked();
    void toggleClicked();
};

}  // namespace trovel

#pragma once

#include "core/widgets/tappable_card.h"
#include "features/staff/staff_records.h"

namespace trovel {

// One account of the staff list: its badge, the display name, and "username · status" in slate
// grey for an active account, in rose otherwise. A tap opens the account.
class StaffRow : public TappableCard {
    Q_OBJECT
public:
    explicit StaffRow(const StaffSummary& staff, QWidget* parent = nullptr);
};

}  // namespace trovel

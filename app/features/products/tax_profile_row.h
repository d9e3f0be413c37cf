#pragma once

#include "core/widgets/tappable_card.h"
#include "shared/catalogue/tax_profile_detail.h"

namespace trovel {

// One tax profile: code and description with the inclusive or exclusive badge, the supply type
// with the rates, and the active switch. The switch always shows the stored flag; moving it
// asks for the change. A tap on the row opens the profile.
class TaxProfileRow : public TappableCard {
    Q_OBJECT
public:
    explicit TaxProfileRow(const TaxProfileDetail& profile, QWidget* parent = nullptr);

    // "Intra-State (CGST+SGST) · Total 18.00% (CGST 9.00 / SGST 9.00 / IGST 0.00 / CESS 0.00)",
    // with " · Inactive" for an inactive profile.
    static QString ratesLine(const TaxProfileDetail& profile);

Q_SIGNALS:
    void toggleRequested();
};

}  // namespace trovel

#pragma once

#include "core/widgets/card_frame.h"
#include "features/returns/invoice_for_return.h"
#include "features/returns/return_line_draft.h"
#include "features/returns/return_quantity.h"
#include "shared/locations/location_info.h"

#include <QString>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace trovel {

// The editing state of one line that may still be returned: what is typed, the condition and
// the location for goods that cannot be sold again. The card owns the editable text.
class ReturnLineCard : public CardFrame {
    Q_OBJECT
public:
    ReturnLineCard(InvoiceLineForReturn line, const std::vector<LocationInfo>& locations, QWidget* parent = nullptr);

    const InvoiceLineForReturn& line() const { return m_line; }
    ReturnQuantity quantity() const;
    // A cleared choice counts as sellable.
    QString condition() const;
    // Kept while the line is switched back to sellable; the draft leaves it out then.
    std::optional<QString> restockLocationId() const;
    // Shows what a kept draft of this line asked for.
    void fill(const ReturnLineDraft& draft);

Q_SIGNALS:
    // Anything on the card was edited.
    void changed();

private:
    void showQuantityProblem();
    void showLocationChoice();

    InvoiceLineForReturn m_line;
    QLineEdit* m_quantity;
    QLabel* m_quantityProblem;
    QComboBox* m_condition;
    QWidget* m_locationChoice;
    QComboBox* m_location;
};

}  // namespace trovel

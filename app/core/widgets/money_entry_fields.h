#pragma once

#include "core/decimal.h"

#include <QColor>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace trovel {

// Money paid or received by hand, as the fields hold it.
struct MoneyEntry {
    Decimal amount;     // above zero
    QString method;     // CASH, BANK or OTHER
    QString reference;  // trimmed, may be empty

    bool operator==(const MoneyEntry&) const = default;
};

// How one dialog shows its money fields. Their keys are keyPrefix followed by "_amount_field",
// "_method_dropdown" and "_reference_field".
struct MoneyEntryLook {
    QString keyPrefix;
    QString amountLabel;
    QString methodLabel;
    QColor methodLabelColor;
    QString referenceIcon;
    // Whether the method list is read out by its label's text.
    bool methodNamedByLabel = false;
};

// The amount, the method (cash, bank transfer or other) and an optional reference of a form
// that records money, placed one under the other into the form's layout.
class MoneyEntryFields {
public:
    MoneyEntryFields(QVBoxLayout* into, QWidget* parent, const MoneyEntryLook& look);

    // Starts the fields with a kept draft, so a failed entry can be sent again unchanged.
    void fill(const MoneyEntry& draft);
    void focusAmount();

    // The text to show while the amount is not an exact decimal above zero, else empty.
    QString problem() const;
    // What the fields hold; an amount that does not read is zero.
    MoneyEntry entry() const;

private:
    std::optional<Decimal> amount() const;

    QLineEdit* m_amount;
    QComboBox* m_method;
    QLineEdit* m_reference;
};

}  // namespace trovel

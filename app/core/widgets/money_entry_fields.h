#pragma once

#include "core/decimal.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace trovel {

// Money paid or received by hand, as the fields hold it.
struct MoneyEntry {
    Decimal amount;     // above zero
    QString method;     // one of the look's methods
    QString reference;  // trimmed, may be empty

    bool operator==(const MoneyEntry&) const = default;
};

// A way of paying: the code sent and the text the list shows.
struct MoneyMethod {
    QString code;
    QString label;
};

// Cash, bank transfer and other.
std::vector<MoneyMethod> cashBankOrOther();

// How one dialog shows its money fields. Their keys are keyPrefix followed by "_amount_field",
// methodKeySuffix and "_reference_field".
struct MoneyEntryLook {
    QString keyPrefix;
    QString amountLabel;
    QString methodLabel;
    QColor methodLabelColor;
    QString referenceIcon;
    // Whether the method list is read out by its label's text.
    bool methodNamedByLabel = false;
    QString methodKeySuffix = QStringLiteral("_method_dropdown");
    QString referenceLabel = QStringLiteral("Reference / note (optional)");
    // The methods offered, in order, and the code chosen at first (the first method when empty).
    std::vector<MoneyMethod> methods = cashBankOrOther();
    QString firstMethod;
    // What an amount that is not above zero shows; an empty amount shows emptyMessage when set.
    QString invalidMessage = QStringLiteral("Enter a valid amount greater than zero");
    QString emptyMessage;
};

// The amount, the method and an optional reference of a form that records money, placed one
// under the other into the form's layout.
class MoneyEntryFields {
public:
    MoneyEntryFields(QVBoxLayout* into, QWidget* parent, const MoneyEntryLook& look);

    // Starts the fields with a kept draft, so a failed entry can be sent again unchanged.
    void fill(const MoneyEntry& draft);
    void focusAmount();
    // Places line (the amount's message) right under the amount field.
    void placeUnderAmount(QWidget* line);

    // The text to show while the amount is not an exact decimal above zero, else empty.
    QString problem() const;
    // What the fields hold; an amount that does not read is zero.
    MoneyEntry entry() const;

private:
    std::optional<Decimal> amount() const;

    MoneyEntryLook m_look;
    QVBoxLayout* m_into;
    QWidget* m_amountField;
    QLineEdit* m_amount;
    QComboBox* m_method;
    QLineEdit* m_reference;
};

}  // namespace trovel

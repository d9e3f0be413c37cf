#pragma once

#include "core/widgets/tappable_card.h"
#include "shared/customers/customer_summary.h"

namespace trovel {

// One customer in the picker's list: the initial on a gradient square, the name, the code chip
// and the phone when there is one. A click anywhere on the card chooses the customer.
class CustomerResultRow : public TappableCard {
    Q_OBJECT
public:
    explicit CustomerResultRow(CustomerSummary customer, QWidget* parent = nullptr);

    const CustomerSummary& customer() const { return m_customer; }

    // What the avatar shows: the name's first character in upper case, "C" for an empty name.
    static QString initialOf(const QString& name);

Q_SIGNALS:
    void chosen(const trovel::CustomerSummary& customer);

private:
    CustomerSummary m_customer;
};

}  // namespace trovel

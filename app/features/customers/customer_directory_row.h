#pragma once

#include "core/widgets/tappable_card.h"
#include "shared/customers/customer_summary.h"

namespace trovel {

// One customer of the directory: avatar, name, code chip, phone, balance badge and a chevron.
// A click anywhere on it opens the customer.
class CustomerDirectoryRow : public TappableCard {
    Q_OBJECT
public:
    explicit CustomerDirectoryRow(CustomerSummary customer, QWidget* parent = nullptr);

    const CustomerSummary& customer() const { return m_customer; }

Q_SIGNALS:
    void opened(const QString& customerId);

private:
    CustomerSummary m_customer;
};

}  // namespace trovel

#pragma once

#include "core/widgets/card_frame.h"
#include "shared/customers/customer_detail.h"

namespace trovel {

// The credit utilisation as a rounded bar on a pale track; its value runs from 0 to 1.
class UtilisationBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value)
public:
    UtilisationBar(double value, QColor colour, QWidget* parent = nullptr);

    double value() const { return m_value; }
    const QColor& colour() const { return m_colour; }
    QSize sizeHint() const override { return {200, 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value;
    QColor m_colour;
};

// The head of a customer's ledger: who they are, how to reach them, and what they owe against
// their limit. Rose when they owe more than the limit allows, else indigo.
class LedgerSummaryCard : public CardFrame {
    Q_OBJECT
public:
    explicit LedgerSummaryCard(const CustomerDetail& customer, QWidget* parent = nullptr);

    bool overLimit() const { return m_overLimit; }

private:
    bool m_overLimit;
};

}  // namespace trovel

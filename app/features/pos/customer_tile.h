#pragma once

#include "shared/customers/customer_summary.h"

#include <QFrame>

#include <optional>

class QLabel;
class QToolButton;

namespace trovel {

// The customer billed, as one tappable tile: the name (or "Select customer"), a subtitle, and
// at the right a clear button or a chevron. A tap asks for a customer; the clear button asks
// to remove the one chosen.
class CustomerTile : public QFrame {
    Q_OBJECT
public:
    explicit CustomerTile(QWidget* parent = nullptr);

    void showCustomer(const std::optional<CustomerSummary>& customer, bool creditTender);

Q_SIGNALS:
    void tapped();
    void clearClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    QToolButton* m_clear;
    QLabel* m_chevron;
};

}  // namespace trovel

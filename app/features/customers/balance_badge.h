#pragma once

#include "core/decimal.h"

#include <QFrame>

class QLabel;

namespace trovel {

// A pill with what a customer owes: "₹… Due" in rose above zero, else "Clear" in green.
class BalanceBadge : public QFrame {
    Q_OBJECT
public:
    explicit BalanceBadge(const Decimal& balance, QWidget* parent = nullptr);

    QString text() const;

private:
    QLabel* m_text;
};

}  // namespace trovel

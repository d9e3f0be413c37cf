#pragma once

#include "core/decimal.h"
#include "core/ui/draft_dialog.h"

#include <QString>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace trovel {

// What the cashier records as paid into or out of the drawer.
struct CashMovementFormResult {
    QString movementType;
    QString direction;  // "IN" or "OUT"
    Decimal amount;     // above zero
    QString reason;     // trimmed, possibly empty

    bool operator==(const CashMovementFormResult&) const = default;
};

// "Cash In / Out": the direction, a type the direction offers, an amount above zero and an
// optional note. The types follow the direction; ADJUSTMENT, offered both ways, stays chosen.
class CashMovementDialog : public DraftDialog<CashMovementFormResult> {
    Q_OBJECT
public:
    using Result = CashMovementFormResult;

    // The types offered for a direction, in order.
    static QStringList typesFor(const QString& direction);

    // Refilled with kept, the movement of a sending that failed.
    CashMovementDialog(QWidget* parent, std::optional<CashMovementFormResult> kept);

    QString direction() const { return m_direction; }
    QString movementType() const;
    void setDirection(const QString& direction);
    Result answer() const;

protected:
    QString check() override;

private:
    QString m_direction;
    QPushButton* m_out;
    QPushButton* m_in;
    QComboBox* m_type;
    QLineEdit* m_amount;
    QLineEdit* m_reason;
};

}  // namespace trovel

#pragma once

#include "core/decimal.h"
#include "core/ui/draft_dialog.h"

class QLabel;
class QLineEdit;

namespace trovel {

// One amount of zero or more, such as the day's opening float. A text that is not a number, or
// a negative one, keeps the dialog open with the field's message.
class AmountDialog : public DraftDialog<Decimal> {
    Q_OBJECT
public:
    using Result = Decimal;

    // Refilled with kept, the amount of a sending that failed.
    AmountDialog(QWidget* parent, const QString& title, const QString& fieldLabel, const QString& confirmLabel,
                 std::optional<Decimal> kept);

    QLineEdit* field() const { return m_field; }
    Result answer() const;

protected:
    QString check() override;

private:
    QLineEdit* m_field;
    QLabel* m_message;
};

}  // namespace trovel

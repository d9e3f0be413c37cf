#pragma once

#include "core/decimal.h"
#include "core/ui/form_dialog.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace trovel {

// One amount of zero or more, such as the day's opening float. A text that is not a number, or
// a negative one, keeps the dialog open with the field's message.
class AmountDialog : public FormDialog {
    Q_OBJECT
public:
    using Result = Decimal;

    // filled: the amount of a request that failed, shown again.
    AmountDialog(QWidget* parent, const QString& title, const QString& fieldLabel, const QString& confirmLabel,
                 const std::optional<Decimal>& filled = std::nullopt);

    QLineEdit* field() const { return m_field; }
    Result answer() const;

protected:
    QString check() override;

private:
    QLineEdit* m_field;
    QLabel* m_message;
};

}  // namespace trovel

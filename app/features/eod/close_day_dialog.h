#pragma once

#include "core/decimal.h"
#include "core/ui/draft_dialog.h"

#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace trovel {

// The cashier's blind count of the drawer and, when it differs, why.
struct CloseFormResult {
    Decimal actualCash;     // zero or more
    QString varianceReason;  // trimmed, possibly empty

    bool operator==(const CloseFormResult&) const = default;
};

// "Close Cash Day": the counted cash and an optional variance reason; the expected cash is not
// shown. When the server asked for a reason, its message stands in an amber box above the
// fields and the reason field has the focus.
class CloseDayDialog : public DraftDialog<CloseFormResult> {
    Q_OBJECT
public:
    using Result = CloseFormResult;

    // Refilled with kept, the count of a sending that failed; serverMessage: empty unless the
    // server asked for a reason.
    CloseDayDialog(QWidget* parent, std::optional<CloseFormResult> kept, const QString& serverMessage);

    QLineEdit* countField() const { return m_count; }
    QLineEdit* reasonField() const { return m_reason; }
    Result answer() const;

protected:
    QString check() override;

private:
    QLineEdit* m_count;
    QLineEdit* m_reason;
    QLabel* m_countMessage;
};

}  // namespace trovel

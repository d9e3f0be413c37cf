#pragma once

#include "core/ui/draft_dialog.h"
#include "core/widgets/money_entry_fields.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace trovel {

// How one dialog that records money shows itself around its fields.
struct MoneyDialogLook {
    QString title;
    QString objectName;
    QString submitKey;
    int minimumWidth = 400;
    // The icon beside the title; none when empty.
    QString titleIcon;
    QColor titleIconColor;
    MoneyEntryLook fields;
};

// A dialog that records money paid or received by hand: an amount above zero, the method and an
// optional reference. It calls no server. Opened with a kept draft it starts filled with it, so a
// failed entry can be sent again unchanged.
class MoneyEntryDialog : public DraftDialog<MoneyEntry> {
    Q_OBJECT
public:
    using Result = MoneyEntry;

    MoneyEntryDialog(QWidget* parent, const MoneyDialogLook& look, std::optional<MoneyEntry> kept);

    Result answer() const;

protected:
    QString check() override;

private:
    MoneyEntryFields m_fields;
};

QCoro::Task<std::optional<MoneyEntry>> askMoneyEntry(QWidget* parent, MoneyDialogLook look,
                                                     std::optional<MoneyEntry> kept);

}  // namespace trovel

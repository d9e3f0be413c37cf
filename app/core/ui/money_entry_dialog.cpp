/*
 * Wraps the shared money fields in a draft dialog: the look sets titles, names and width, check
 * passes on the fields' problem text, and answer reads the entry from them.
 */
#include "core/ui/money_entry_dialog.h"

#include <QPushButton>

namespace trovel {

MoneyEntryDialog::MoneyEntryDialog(QWidget* parent, const MoneyDialogLook& look, std::optional<MoneyEntry> kept)
    : DraftDialog(parent, look.title, QStringLiteral("Record"), std::move(kept)),
      m_fields(content(), this, look.fields)
{
    setObjectName(look.objectName);
    setMinimumWidth(look.minimumWidth);
    submitButton()->setObjectName(look.submitKey);
    if (!look.titleIcon.isEmpty())
        setTitleIcon(look.titleIcon, look.titleIconColor);

    // The draft is read back through refill() because kept was already moved into the base class
    // and no longer holds it.
    if (refill())
        m_fields.fill(*refill());
    m_fields.focusAmount();
}

QString MoneyEntryDialog::check()
{
    return m_fields.problem();
}

MoneyEntryDialog::Result MoneyEntryDialog::answer() const
{
    return m_fields.entry();
}

QCoro::Task<std::optional<MoneyEntry>> askMoneyEntry(QWidget* parent, MoneyDialogLook look,
                                                     std::optional<MoneyEntry> kept)
{
    // look and kept are taken by value, so they live in the coroutine while it waits.
    co_return co_await askForm(new MoneyEntryDialog(parent, look, std::move(kept)));
}

}  // namespace trovel

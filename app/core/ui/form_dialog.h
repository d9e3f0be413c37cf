#pragma once

#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"

#include <QPointer>

#include <optional>

namespace trovel {

// A small form in a dialog: the subclass puts its fields into content(), checks them in
// check() and gives its answer as a record (`using Result = ...; Result answer() const;`).
// The submit button closes the dialog only when check() finds nothing; otherwise the one
// error line under the fields shows what it found, and the messages check() set under single
// fields show there. From then on every edit of a field checks again, so a message goes as soon
// as what it named is mended (and the dialog stays open until submitted). "Cancel" closes it with
// no answer, unless it is held open.
class FormDialog : public AppDialog {
    Q_OBJECT
public:
    FormDialog(QWidget* parent, const QString& title, const QString& submitLabel);

    QPushButton* submitButton() const { return m_submit; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString errorText() const;

protected:
    // The error line's text, or an empty text when the form may close.
    virtual QString check() = 0;

    // A message line for one field, for the subclass to place under that field; hidden while
    // empty, and emptied before every check().
    QLabel* addFieldMessage(const QString& objectName);
    // From check(): shows text under its field and keeps the form open.
    void setFieldMessage(QLabel* message, const QString& text);

private:
    void submit();
    // Runs check() and shows what it found; answers whether the form may close.
    bool showCheck();
    // After a submit that check() stopped: every field's edit runs showCheck again.
    void recheckOnEdits();

    QLabel* m_error;
    QList<QLabel*> m_fieldMessages;
    bool m_fieldMessageSet = false;
    bool m_rechecking = false;
    QPushButton* m_cancel;
    QPushButton* m_submit;
};

// Opens the form and answers its record, or none when it was cancelled.
template <class Dialog>
QCoro::Task<std::optional<typename Dialog::Result>> askForm(Dialog* dialog)
{
    QPointer<Dialog> guard(dialog);
    const int code = co_await showDialog(dialog);
    if (code != QDialog::Accepted || !guard)
        co_return std::nullopt;
    co_return guard->answer();
}

}  // namespace trovel

#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/form_dialog.h"
#include "core/ui/pending_form.h"
#include "core/ui/write_step.h"
#include "core/widgets/refilled_field.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

namespace trovel {

// The one base of a form dialog that holds a kept draft. It opens refilled with the draft kept from a
// failed sending, and a refilled hidden field is replaced by what is typed.
// - A dialog that answers its draft to askThenWrite is given the kept draft: that step drops it on
//   Cancel and opens no dialog while its write is in flight.
// - A dialog that sends its own write is given the pending write: Cancel gives the draft up, the submit
//   button is disabled while the write is in flight, from this opening or an earlier one, and it sends
//   through sendDraft, staying open on a refusal.
template <class Draft>
class DraftDialog : public FormDialog {
public:
    DraftDialog(QWidget* parent, const QString& title, const QString& submitLabel, std::optional<Draft> kept)
        : FormDialog(parent, title, submitLabel), m_refill(std::move(kept))
    {
    }

    DraftDialog(QWidget* parent, const QString& title, const QString& submitLabel, PendingWrite<Draft> write)
        : FormDialog(parent, title, submitLabel), m_write(write), m_form(std::in_place, write), m_refill(m_form->refill())
    {
        disableWhileInFlight(submitButton(), write);
    }

    const std::optional<Draft>& refill() const { return m_refill; }
    bool isSending() const { return m_sending; }

protected:
    // A hidden field refilled from the draft: an obscured text cannot be read to be corrected.
    static void refillSecret(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        replaceOnFirstEdit(field);
    }

    // notice shows only while the draft's write is in flight (a line saying it is being sent); for a
    // dialog given the pending write.
    void showWhileInFlight(QWidget* notice)
    {
        if (m_write)
            disableWhileInFlight(submitButton(), *m_write, notice);
    }

    // Sends draft through post(key) under its repeat key, holding the dialog open meanwhile; closes it
    // accepted once the server took the write, else shows the refusal in refusalText.
    template <class Post>
    QCoro::Task<> sendDraft(Draft draft, Post post, QLabel* refusalText,
                            std::source_location where = std::source_location::current())
    {
        using T = typename std::invoke_result_t<Post, QString>::value_type;
        const QPointer<FormDialog> self(this);
        refusalText->hide();
        std::optional<PendingSend> sending = m_form ? m_form->send(draft) : std::nullopt;
        if (!sending)
            co_return;
        QCoro::Task<T> write = post(sending->key());
        WriteOptions<T> options;
        options.refusal = RefusalShown::byScreen;
        options.sending.emplace(std::move(*sending));
        options.busy = &m_sending;
        options.showBusy = [this] { showSending(m_sending); };
        const SentWrite<T> sent = co_await runWrite(this, std::move(write), std::move(options), where);
        if (!self)
            co_return;
        if (!sent.taken()) {
            refusalText->setText(sent.refusal->message());
            refusalText->show();
            co_return;
        }
        if (isVisible())
            FormDialog::accept();
    }

    // Shows that the dialog's write is being sent; the default holds the dialog open.
    virtual void showSending(bool sending) { holdOpen(sending); }

    void dismissed() override
    {
        if (m_form)
            m_form->cancelled();
    }

private:
    std::optional<PendingWrite<Draft>> m_write;
    std::optional<PendingForm<Draft>> m_form;
    std::optional<Draft> m_refill;
    bool m_sending = false;
};

}  // namespace trovel

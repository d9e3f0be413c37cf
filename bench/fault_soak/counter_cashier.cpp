/*
 * Answers the checkout's dialogs through callbacks queued with DialogAnswerer, telling them apart
 * by object name and clicking the button that lets the sale go on. Each answer refills the queue,
 * acts, counts what it did and emits answered, so a waiting coroutine can look again.
 */
#include "counter_cashier.h"

#include "core/ui/dialog_answerer.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>

namespace trovel::soak {

namespace {

// Two answers stand ready: a dialog that opens before the answer to the one before has run
// still finds one.
constexpr int answersReady = 2;

}  // namespace

CounterCashier::CounterCashier()
{
    DialogAnswerer::clear();
    standReady();
}

CounterCashier::~CounterCashier() { DialogAnswerer::clear(); }

void CounterCashier::standReady()
{
    // A queued answer does nothing once the cashier is gone.
    QPointer<CounterCashier> self(this);
    while (DialogAnswerer::pendingAnswers() < answersReady) {
        DialogAnswerer::answerNext([self](QDialog& dialog) {
            if (self)
                self->answer(dialog);
        });
    }
}

void CounterCashier::answer(QDialog& dialog)
{
    // Refilled before any click, since a click may open the next dialog before this call returns.
    standReady();
    const QString kind = dialog.objectName();
    // A sheet whose button cannot be clicked falls through to the last branch, where it is noted
    // and rejected.
    if (kind == QLatin1String("checkout_confirm_sheet") && clickButton(dialog, QStringLiteral("Confirm Sale"))) {
        ++m_sheetsConfirmed;
    } else if (kind == QLatin1String("credit_override_dialog")) {
        auto* reason = dialog.findChild<QLineEdit*>(QStringLiteral("override_reason_field"));
        if (reason)
            reason->setText(m_overrideReason);
        if (reason && clickButton(dialog, QStringLiteral("Override & Charge")))
            ++m_overridesGiven;
        else
            m_otherDialogs << kind;
    } else if (kind == QLatin1String("offline_sale_dialog") && clickButton(dialog, QStringLiteral("OK"))) {
        ++m_offlineNoticesSeen;
    } else {
        m_otherDialogs << kind;
        dialog.reject();
    }
    Q_EMIT answered();
}

bool dialogOpen()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QDialog*>(window) && window->isVisible())
            return true;
    }
    return false;
}

}  // namespace trovel::soak

/*
 * Keeps a process-wide, first-in first-out queue of callbacks that stand in for a person's
 * answers. answerNext and clickNext add to its back; offer takes one from the front and runs it on
 * a later turn of the event loop. With an empty queue offer does nothing, and the dialog waits for
 * real input.
 */
#include "core/ui/dialog_answerer.h"

#include "core/widgets/button_text.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include <deque>

namespace trovel {

namespace {

std::deque<DialogAnswerer::Answer>& queue()
{
    static std::deque<DialogAnswerer::Answer> answers;
    return answers;
}

}  // namespace

void DialogAnswerer::answerNext(Answer answer)
{
    queue().push_back(std::move(answer));
}

void DialogAnswerer::clickNext(QString buttonText)
{
    answerNext([buttonText](QDialog& dialog) {
        if (!clickButton(dialog, buttonText))
            qWarning().noquote() << "DialogAnswerer: no button" << buttonText << "in" << dialog.objectName();
    });
}

int DialogAnswerer::pendingAnswers()
{
    return int(queue().size());
}

void DialogAnswerer::clear()
{
    queue().clear();
}

void DialogAnswerer::offer(QDialog& dialog)
{
    if (queue().empty())
        return;
    Answer answer = std::move(queue().front());
    queue().pop_front();
    // The answer has left the queue by now: if the dialog closes or is hidden before the timer
    // fires, the answer is lost, not kept for the next dialog.
    QTimer::singleShot(0, &dialog, [dialog = QPointer(&dialog), answer = std::move(answer)] {
        if (dialog && dialog->isVisible())
            answer(*dialog);
    });
}

bool clickButton(QDialog& dialog, const QString& text)
{
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Labels are compared in the form literalButtonText gives them, which is how
        // AppDialog::addButton stores them.
        if (button->text() == literalButtonText(text) && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

}  // namespace trovel

/*
 * Runs a callback at a widget's first show, through an event filter that then removes itself, and
 * finds the first field of a form that takes typing. The two focus helpers are built on
 * onFirstShow. focusFirstFieldOnFirstShow searches at show time, so it goes by the fields as they
 * are then, not as they were when it was called.
 */
#include "core/ui/first_show.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace trovel {

namespace {

// Watches the widget until its first show, then leaves.
class FirstShowFilter : public QObject {
public:
    FirstShowFilter(QWidget* widget, std::function<void()> run) : QObject(widget), m_run(std::move(run))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // Removed before m_run, so that a show caused by the callback cannot run it again. The
            // object itself goes later, since its own method is still running.
            watched->removeEventFilter(this);
            deleteLater();
            m_run();
        }
        // The show event still reaches the widget.
        return false;
    }

private:
    std::function<void()> m_run;
};

}  // namespace

void onFirstShow(QWidget* widget, std::function<void()> run)
{
    // The filter is a child of widget, so it is freed with it even when the widget is never shown.
    new FirstShowFilter(widget, std::move(run));
}

void focusOnFirstShow(QWidget* screen, QWidget* target)
{
    onFirstShow(screen, [target = QPointer<QWidget>(target)] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    });
}

QWidget* firstField(QWidget* form)
{
    const auto takesTyping = [form](QWidget* widget) {
        // isVisibleTo asks whether the widget would be seen once form is shown, so the search also
        // works while form is still hidden.
        if (!form->isAncestorOf(widget) || !widget->isEnabled() || !widget->isVisibleTo(form) ||
            !(widget->focusPolicy() & Qt::TabFocus))
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            return !line->isReadOnly();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            return !plain->isReadOnly();
        if (auto* rich = qobject_cast<QTextEdit*>(widget))
            return !rich->isReadOnly();
        return qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
    };
    // The focus chain is a ring through the whole window, so the walk passes widgets outside form,
    // which takesTyping turns down, and ends when it is back at the start.
    QWidget* start = form->window();
    QWidget* at = start;
    do {
        if (takesTyping(at))
            return at;
        at = at->nextInFocusChain();
    } while (at && at != start);
    return nullptr;
}

void focusFirstFieldOnFirstShow(QWidget* form)
{
    // form can be captured as a plain pointer: the filter holding this callback is its child and
    // runs it only from an event of form.
    onFirstShow(form, [form] {
        if (QWidget* field = firstField(form))
            field->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace trovel

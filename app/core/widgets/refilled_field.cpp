/*
 * Installs a one-time event filter that empties the field just before its first edit arrives. The
 * event is then passed on, so typed, pasted or dropped text lands in an empty field. The field
 * owns the filter, which removes itself after that edit or goes with the field.
 */
#include "core/widgets/refilled_field.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace trovel {

namespace {

// Watches the field until its first edit, then leaves.
class ReplaceOnFirstEditFilter : public QObject {
public:
    explicit ReplaceOnFirstEditFilter(QLineEdit* field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Swallowed, since the field is already empty and nothing is left to delete.
            if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
                startAfresh();
                return true;
            }
            if (key->matches(QKeySequence::Paste) || typesText(*key))
                startAfresh();
            return false;
        }
        case QEvent::InputMethod:
            // Text still being composed has no commit string and does not yet clear the field.
            if (!static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())
                startAfresh();
            return false;
        case QEvent::Drop:
            startAfresh();
            return false;
        default:
            return false;
        }
    }

private:
    static bool typesText(const QKeyEvent& key)
    {
        // Shortcuts such as Ctrl+C, and keys without printable text such as the arrows, leave the
        // kept text alone.
        const QString text = key.text();
        return !text.isEmpty() && text.at(0).isPrint() &&
               !(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    }

    void startAfresh()
    {
        m_field->removeEventFilter(this);
        m_field->clear();
        // Deleted later because this runs inside the filter's own eventFilter().
        deleteLater();
    }

    QLineEdit* m_field;
};

}  // namespace

void replaceOnFirstEdit(QLineEdit* field)
{
    new ReplaceOnFirstEditFilter(field);
}

}  // namespace trovel

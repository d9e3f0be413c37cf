#include "core/ui/first_show_focus.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace trovel {

namespace {

// Watches the screen until its first show, then leaves.
class FirstShowFocusFilter : public QObject {
public:
    FirstShowFocusFilter(QWidget* screen, QWidget* target) : QObject(screen), m_target(target)
    {
        screen->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            if (m_target)
                m_target->setFocus(Qt::OtherFocusReason);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_target;
};

}  // namespace

void focusOnFirstShow(QWidget* screen, QWidget* target)
{
    new FirstShowFocusFilter(screen, target);
}

}  // namespace trovel

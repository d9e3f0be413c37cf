#include "core/ui/first_show.h"

#include <QEvent>
#include <QPointer>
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
            watched->removeEventFilter(this);
            deleteLater();
            m_run();
        }
        return false;
    }

private:
    std::function<void()> m_run;
};

}  // namespace

void onFirstShow(QWidget* widget, std::function<void()> run)
{
    new FirstShowFilter(widget, std::move(run));
}

void focusOnFirstShow(QWidget* screen, QWidget* target)
{
    onFirstShow(screen, [target = QPointer<QWidget>(target)] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace trovel

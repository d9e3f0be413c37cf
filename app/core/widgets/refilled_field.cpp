#include "core/widgets/refilled_field.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace trovel {

namespace {

// Watches the field until it first takes the focus, then leaves.
class SelectOnFocusFilter : public QObject {
public:
    explicit SelectOnFocusFilter(QLineEdit* field) : QObject(field) { field->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            watched->removeEventFilter(this);
            // After the click that brought the focus, which would place the cursor itself.
            QTimer::singleShot(0, watched, [field = QPointer<QLineEdit>(static_cast<QLineEdit*>(watched))] {
                if (field)
                    field->selectAll();
            });
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void selectWholeOnFirstFocus(QLineEdit* field)
{
    if (field->hasFocus()) {
        field->selectAll();
        return;
    }
    new SelectOnFocusFilter(field);
}

}  // namespace trovel

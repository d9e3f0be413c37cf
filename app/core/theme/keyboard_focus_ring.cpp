/*
 * Marks a button with the property "keyFocus" while it holds focus gained by keyboard, and
 * restyles it so the theme's style sheet draws a ring. One event filter on the application sees
 * the focus events of all buttons, so they need no code of their own.
 */
#include "core/theme/keyboard_focus_ring.h"

#include "core/theme/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>

namespace trovel {

namespace {

const char* const keyFocusProperty = "keyFocus";

class KeyboardFocusRing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool in = event->type() == QEvent::FocusIn;
        if ((in || event->type() == QEvent::FocusOut) && qobject_cast<QAbstractButton*>(watched)) {
            auto* button = static_cast<QAbstractButton*>(watched);
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus always gives false, which takes the ring away; so does focus gained by
            // a click.
            const bool byKeys = in && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                       reason == Qt::ShortcutFocusReason);
            if (button->property(keyFocusProperty).toBool() != byKeys) {
                button->setProperty(keyFocusProperty, byKeys);
                AppTheme::restyle(button);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ringButtonsFocusedByKeys(QApplication& app)
{
    // A repeated call adds no second filter. The pointer clears itself when the application
    // deletes the ring.
    static QPointer<KeyboardFocusRing> ring;
    if (ring)
        return;
    ring = new KeyboardFocusRing(&app);
    app.installEventFilter(ring);
}

}  // namespace trovel

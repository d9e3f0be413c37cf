#include "core/ui/kept_focus.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace trovel {

namespace {

// A shown, enabled widget under root named key; an old one waiting for its deletion is hidden.
QWidget* shownChild(QWidget* root, const QString& key, bool mustBeEnabled)
{
    for (QWidget* candidate : root->findChildren<QWidget*>(key)) {
        if (candidate->isVisibleTo(root) && (!mustBeEnabled || candidate->isEnabled()))
            return candidate;
    }
    return nullptr;
}

}  // namespace

KeptFocus::KeptFocus(QWidget* area) : m_area(area)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !area->isAncestorOf(focused))
        return;
    // A field's inner editor may carry no key of its own: the nearest named holder stands for it.
    for (QWidget* widget = focused; widget && widget != area; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty())
            m_path.prepend(widget->objectName());
    }
}

void KeptFocus::restore(QStringList fallbacks) const
{
    if (m_path.isEmpty() || !m_area)
        return;
    QTimer::singleShot(0, m_area, [area = m_area, path = m_path, fallbacks = std::move(fallbacks)] {
        QWidget* control = area;
        for (qsizetype i = 0; control && i < path.size(); ++i)
            control = shownChild(control, path[i], i + 1 == path.size());
        // A control on a page the person has left since must not take the keys they type.
        if (control && !control->isVisible())
            control = nullptr;
        for (qsizetype i = 0; !control && i < fallbacks.size(); ++i) {
            control = shownChild(area, fallbacks[i], true);
            if (control && !control->isVisible())
                control = nullptr;
        }
        if (control)
            control->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace trovel

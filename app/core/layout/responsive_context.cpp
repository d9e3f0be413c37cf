/*
 * Sorts widths into classes, measuring the whole window rather than the widget itself.
 */
#include "core/layout/responsive_context.h"

#include <QWidget>

namespace trovel {

WidthClass widthClassOf(double width)
{
    if (width >= 1100)
        return WidthClass::desktop;
    if (width >= 768)
        return WidthClass::tablet;
    return WidthClass::mobile;
}

// The width is read once, so later resizes are not seen; no widget counts as 0, hence mobile.
ResponsiveContext::ResponsiveContext(const QWidget* widget) : m_width(widget ? widget->window()->width() : 0) {}

}  // namespace trovel

/*
 * Floats a button over a host widget by filtering the host's events and moving itself on resizes
 * and layout requests. place() does the sizing, moving and raising in one go. The host is
 * dereferenced in the constructor and must not be null.
 */
#include "core/widgets/floating_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icon_font.h"

#include <QEvent>

namespace trovel {

namespace {

constexpr int edgeGap = 16;

}  // namespace

FloatingButton::FloatingButton(const QString& icon, const QString& text, QWidget* over) : QPushButton(text, over)
{
    AppTheme::setKind(this, Kind::fab);
    setIcon(IconFont::icon(icon, AppColors::onPrimary, 22));
    setIconSize(QSize(22, 22));
    setCursor(Qt::PointingHandCursor);
    over->installEventFilter(this);
    place();
}

bool FloatingButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    // The event is only observed; the base class's result decides whether the host receives it.
    return QPushButton::eventFilter(watched, event);
}

void FloatingButton::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    // Placing again on show picks up a size hint or stacking order that changed while the button
    // was hidden.
    place();
}

void FloatingButton::place()
{
    const auto* host = parentWidget();
    adjustSize();
    // The size must be settled first, as the position is counted back from the far edges.
    move(host->width() - width() - edgeGap, host->height() - height() - edgeGap);
    raise();
}

}  // namespace trovel

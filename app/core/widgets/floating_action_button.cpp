/*
 * Keeps a button pinned to its parent's bottom right corner without a layout. It watches the
 * parent through an event filter, and place() recomputes the position at construction and whenever
 * the parent is resized or laid out again. The parent must not be null, since it is used at once.
 */
#include "core/widgets/floating_action_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icon_font.h"

#include <QEvent>

namespace trovel {

namespace {

constexpr int edgeGap = 24;

}  // namespace

FloatingActionButton::FloatingActionButton(const QString& icon, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    AppTheme::setKind(this, Kind::fab);
    setIcon(IconFont::icon(icon, AppColors::onPrimary, 22));
    setIconSize({22, 22});
    setCursor(Qt::PointingHandCursor);
    // Without text the button is a fixed 56 px square; otherwise its width follows the text.
    if (text.isEmpty())
        setFixedSize(56, 56);
    parent->installEventFilter(this);
    place();
    raise();
}

FloatingActionButton* FloatingActionButton::iconOnly(const QString& icon, const QString& name, QWidget* parent)
{
    auto* button = new FloatingActionButton(icon, QString(), parent);
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}

bool FloatingActionButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        place();
        // Siblings added later would be stacked above the button, so it is lifted again.
        raise();
    }
    return QPushButton::eventFilter(watched, event);
}

void FloatingActionButton::place()
{
    adjustSize();
    const QWidget* holder = parentWidget();
    // In a 400 x 600 parent, a 56 x 56 button goes to x = 400 - 56 - 24 = 320 and y = 520.
    move(holder->width() - width() - edgeGap, holder->height() - height() - edgeGap);
}

}  // namespace trovel

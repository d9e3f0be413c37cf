#include "core/widgets/floating_action_button.h"

#include "core/widgets/icon_font.h"

#include <QEvent>

namespace trovel {

namespace {

constexpr int kMargin = 24;

}  // namespace

FloatingActionButton::FloatingActionButton(const QString& icon, const QString& label, const QColor& color,
                                           QWidget* parent)
    : QPushButton(IconFont::icon(icon, Qt::white, 20), label, parent)
{
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(20, 20));
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 16px;"
                                 " padding: 14px 20px; font-size: 14px; font-weight: 600; }"
                                 "QPushButton:hover { background: %2; }")
                      .arg(color.name(), color.darker(110).name()));
    parent->installEventFilter(this);
    raise();
    place();
}

bool FloatingActionButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return QPushButton::eventFilter(watched, event);
}

void FloatingActionButton::place()
{
    adjustSize();
    const QWidget* host = parentWidget();
    move(host->width() - width() - kMargin, host->height() - height() - kMargin);
    raise();
}

}  // namespace trovel

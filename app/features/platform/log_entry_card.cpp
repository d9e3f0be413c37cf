#include "features/platform/log_entry_card.h"

#include "core/widgets/shell_look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace trovel {

LogEntryCard::LogEntryCard(const QString& key, BoxDecoration decoration, QWidget* parent)
    : CardFrame(parent, std::move(decoration))
{
    setObjectName(key);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void LogEntryCard::mouseReleaseEvent(QMouseEvent* event)
{
    CardFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void LogEntryCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked();
        return;
    }
    CardFrame::keyPressEvent(event);
}

QLabel* logPill(const QString& text, const QColor& textColor, const QColor& fill)
{
    auto* pill = new QLabel(text);
    pill->setTextFormat(Qt::PlainText);
    pill->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 3px 9px;"
                                       " font-size: 11px; font-weight: 700;")
                            .arg(ShellLook::css(fill), ShellLook::css(textColor)));
    return pill;
}

QLabel* logText(const QString& text, const QString& style)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

}  // namespace trovel

/*
 * Builds the shared pieces of log lists: the tappable card, which takes its key as object name,
 * and two plain-text labels, one a filled pill, one wrapped text.
 */
#include "features/platform/log_entry_card.h"

#include "core/widgets/shell_look.h"

#include <QLabel>

namespace trovel {

LogEntryCard::LogEntryCard(const QString& key, BoxDecoration decoration, QWidget* parent)
    : TappableCard(parent, std::move(decoration))
{
    setObjectName(key);
}

QLabel* logPill(const QString& text, const QColor& textColor, const QColor& fill)
{
    // The label has no parent yet, so the caller must give it one, for example by adding it to a
    // widget's layout.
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

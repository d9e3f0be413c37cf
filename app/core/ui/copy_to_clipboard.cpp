/*
 * Replaces the clipboard's text and confirms it with a message bar filled in here, so that its
 * duration can be set.
 */
#include "core/ui/copy_to_clipboard.h"

#include "core/ui/message_bar_host.h"

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>

namespace trovel {

void copyToClipboard(const QString& text, const QString& notice)
{
    QGuiApplication::clipboard()->setText(text);
    MessageBar bar;
    bar.text = notice;
    bar.duration = std::chrono::seconds(1);
    showMessageBar(std::move(bar));
}

}  // namespace trovel

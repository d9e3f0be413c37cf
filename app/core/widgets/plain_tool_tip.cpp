/*
 * Returns ordinary text unchanged and wraps markup-like text, escaped, in a paragraph that keeps
 * its spaces and line breaks.
 */
#include "core/widgets/plain_tool_tip.h"

#include <QTextDocument>

namespace trovel {

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace trovel

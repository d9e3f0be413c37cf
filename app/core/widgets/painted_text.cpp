/*
 * Stores a new text and, only if it differs, renews the accessible name, layout and painting.
 */
#include "core/widgets/painted_text.h"

namespace trovel {

void PaintedText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

}  // namespace trovel

#pragma once

#include <QString>

namespace trovel {

// A tooltip that shows the text as written. Qt reads a tooltip that looks like markup ("<b>" in
// a product name, a tag in a server's error message) as rich text; such text is escaped.
QString plainToolTip(const QString& text);

}  // namespace trovel

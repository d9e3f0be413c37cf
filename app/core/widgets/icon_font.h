#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace trovel {

// Google's Material Icons font, loaded from its Debian package on first use. An icon is its
// Material name ("warning", "admin_panel_settings"), which the font turns into the glyph.
class IconFont {
public:
    static QFont font(int pixelSize);
    // Sharp at any size it is drawn at; size is the size it reports as its own.
    static QIcon icon(const QString& name, const QColor& color, int size = 24);
};

}  // namespace trovel

/*
 * Turns icon names into drawable icons by painting the name as text in an icon font.
 * IconFont::icon() wraps the name, colour and size in an icon engine, which draws on demand and
 * asks IconFont::font() for a font of the size required. The font file is loaded once, on the
 * first such request.
 */
#include "core/widgets/icon_font.h"

#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QtDebug>

namespace trovel {

namespace {

constexpr char fontFile[] = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

QString loadFamily()
{
    // Fonts of one family registered later win. Where the system has the family too (on Debian
    // also as WOFF2, which FreeType unpacks at every start), the system's fonts must be listed
    // first, or they would be registered after this file and replace it.
    QFontDatabase::families();
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(fontFile));
    // A failed load gives the id -1, for which the list is empty, so this one check covers a
    // missing and an unreadable file. The fallback name still works if the system has the family.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qWarning().noquote() << "The icon font could not be loaded from" << fontFile;
        return QStringLiteral("Material Icons");
    }
    return families.first();
}

class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(QString name, QColor color, int size)
        : m_name(std::move(name)), m_color(std::move(color)), m_size(size)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        // Disabled icons keep 38% of their own opacity: 1.0 becomes 0.38 and 0.5 becomes 0.19.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38);
        // The painter belongs to the caller, so its font and pen are put back afterwards.
        painter->save();
        // The shorter side sets the glyph size, so it fits a rectangle that is not square.
        painter->setFont(IconFont::font(qMin(rect.width(), rect.height())));
        painter->setPen(color);
        painter->drawText(rect, Qt::AlignCenter, m_name);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents and must be cleared before the glyph is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_size, m_size)}; }
    QIconEngine* clone() const override { return new GlyphIconEngine(*this); }

private:
    QString m_name;
    QColor m_color;
    int m_size;
};

}  // namespace

QFont IconFont::font(int pixelSize)
{
    // Loading needs a running QGuiApplication, so the first call must come after it is created.
    static const QString family = loadFamily();
    QFont font(family);
    // Qt rejects pixel sizes of zero or less, which an empty rectangle would give.
    font.setPixelSize(qMax(1, pixelSize));
    // Keeps Qt from borrowing characters the font lacks from another one.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QIcon IconFont::icon(const QString& name, const QColor& color, int size)
{
    // QIcon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(name, color, size));
}

}  // namespace trovel

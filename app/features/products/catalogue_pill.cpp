/*
 * Draws a small rounded chip whose colours and optional icon are fixed at construction; the label
 * holds the text, and text() reads it back from there.
 */
#include "features/products/catalogue_pill.h"

#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace trovel {

CataloguePill::CataloguePill(const QString& icon, const QString& text, const QColor& foreground,
                             const QColor& background, QWidget* parent)
    : QFrame(parent)
{
    // Style sheets write the :: of a namespace as --. Naming the class keeps the ground off the
    // child labels.
    setStyleSheet(QStringLiteral("trovel--CataloguePill { background: %1; border-radius: 8px; }").arg(background.name()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(4);
    // With no icon no label is added, so no gap precedes the text.
    if (!icon.isEmpty()) {
        auto* image = new QLabel(this);
        image->setPixmap(IconFont::icon(icon, foreground, 14).pixmap(14, 14));
        layout->addWidget(image);
    }
    m_text = styledLabel(text, 12, QFont::DemiBold, foreground, this);
    m_text->setObjectName(QStringLiteral("pill_text"));
    m_text->setWordWrap(false);
    layout->addWidget(m_text);
    setAccessibleName(text);
    // Maximum stops a layout from stretching the chip beyond its content.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString CataloguePill::text() const
{
    return m_text->text();
}

}  // namespace trovel

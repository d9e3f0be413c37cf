/*
 * A button whose face is made of child widgets in a row. Parts are added after construction, and
 * QAbstractButton supplies the clicks, checked state and keyboard handling. Painting covers only
 * the marks beneath those parts.
 */
#include "core/widgets/sidebar_item.h"

#include "core/theme/app_colors.h"
#include "core/widgets/button_text.h"
#include "core/widgets/shell_look.h"

#include <QHBoxLayout>
#include <QPainter>

namespace trovel {

SidebarItem::SidebarItem(const QString& text, QWidget* parent)
    : QAbstractButton(parent), m_label(text), m_row(new QHBoxLayout(this))
{
    setText(literalButtonText(text));
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);  // a click selects without leaving a focus mark
    setAttribute(Qt::WA_Hover);
    m_row->setContentsMargins(8, 0, 10, 0);
    m_row->setSpacing(10);
}

void SidebarItem::addPart(QWidget* part, int stretch, Qt::Alignment alignment)
{
    // Without this the part would take the mouse press itself and the button would not be clicked.
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(part, stretch, alignment);
}

void SidebarItem::addSpacing(int size)
{
    m_row->addSpacing(size);
}

void SidebarItem::paintEvent(QPaintEvent*)
{
    // A checked row shows no hover tint, but it can still show the focus ring.
    const bool hovered = underMouse() && !isChecked();
    if (!hovered && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 leaves room for the ring: half of its 1.5 pen, 0.75, falls outside the box
    // line.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setBrush(hovered ? ShellLook::withOpacity(AppColors::mainText, 0.04) : Qt::transparent);
    painter.setPen(hasFocus() ? QPen(ShellLook::withOpacity(AppColors::primary, 0.6), 1.5) : Qt::NoPen);
    painter.drawRoundedRect(box, radius, radius);
}

}  // namespace trovel

/*
 * Joins a text and a self-toggling switch into one clickable row. The switch holds the only on/off
 * state; a click elsewhere on the row is passed on to it, while a click on the switch itself is
 * handled there.
 */
#include "core/widgets/switch_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace trovel {

SwitchRow::SwitchRow(const QString& text, const QString& key, bool on, QWidget* parent)
    : QWidget(parent), m_toggle(new SwitchButton(this, SwitchButton::OnClick::toggles))
{
    m_toggle->setObjectName(key);
    m_toggle->setChecked(on);
    m_toggle->setAccessibleName(text);
    QLabel* label = styledLabel(text, 14, QFont::Normal, AppColors::mainText, this);
    label->setTextFormat(Qt::PlainText);
    // The label leaves its clicks to the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    row->addWidget(label, 1);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
}

void SwitchRow::mousePressEvent(QMouseEvent* event)
{
    // Accepting the left press makes Qt send the matching release here; other buttons are left to
    // the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void SwitchRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the row cancels. click() takes the switch's normal path, so its signals
    // are sent as for a direct click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_toggle->click();
}

}  // namespace trovel

/*
 * Keeps the choices, their buttons and an ordered list of selected ids, and makes the buttons show
 * that list. The same index in m_choices and m_chips means the same chip, so both must change
 * together. The selection lives in m_selected, and whatever changes it ends with showSelection().
 * setSelected() accepts ids without a chip; they stay until setChoices() next receives different
 * choices.
 */
#include "core/widgets/role_chip_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/button_text.h"
#include "core/widgets/choose_keys.h"
#include "core/widgets/flow_layout.h"

#include <QPushButton>

#include <algorithm>

namespace trovel {

namespace {

// Order matters between rules of equal weight: the checked rule would recolour the focus border,
// so the focus border is repeated for checked chips.
QString roleChipStyle()
{
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 16px;"
               " padding: 6px 14px; font-size: 13px; font-weight: 600; }"
               "QPushButton:hover { border-color: %4; }"
               "QPushButton:focus { border: 2px solid %6; }"
               "QPushButton:checked { background: %4; color: %5; border-color: %4; }"
               "QPushButton:checked:focus { border: 2px solid %6; }"
               "QPushButton:disabled { color: %7; }"
               "QPushButton:checked:disabled { background: %8; color: %5; }")
        .arg(AppColors::surface.name(), AppColors::mainText.name(), AppColors::border.name(),
             AppColors::primary.name(), AppColors::onPrimary.name(), AppColors::secondary.name(),
             AppColors::secondaryText.name(), AppColors::onPrimaryContainer.name());
}

}  // namespace

RoleChipRow::RoleChipRow(QString keyPrefix, Taps taps, QWidget* parent)
    : QWidget(parent), m_keyPrefix(std::move(keyPrefix)), m_taps(taps)
{
    setStyleSheet(roleChipStyle());
    new FlowLayout(this, 8);
}

void RoleChipRow::setChoices(std::vector<ChipChoice> choices)
{
    // The order counts too: the same choices in another order rebuild the chips.
    const auto same = [](const ChipChoice& a, const ChipChoice& b) { return a.id == b.id && a.name == b.name; };
    // The same choices keep their chips, so a reload leaves the focus where it was.
    if (std::equal(choices.begin(), choices.end(), m_choices.begin(), m_choices.end(), same))
        return;
    qDeleteAll(m_chips);
    m_chips.clear();
    m_choices = std::move(choices);
    for (const ChipChoice& choice : m_choices) {
        auto* chip = new QPushButton(literalButtonText(choice.name), this);
        chip->setObjectName(m_keyPrefix + choice.id);
        chip->setAccessibleName(choice.name);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::StrongFocus);
        // The id is captured by value because m_choices is replaced on the next rebuild, while a
        // reference into it would dangle.
        connect(chip, &QPushButton::clicked, this, [this, id = choice.id] { onTap(id); });
        // Keys go through click(), so they take the same path to onTap() as the mouse.
        chooseWithKeys(chip, [chip] {
            if (chip->isEnabled())
                chip->click();
        });
        layout()->addWidget(chip);
        m_chips.push_back(chip);
    }
    // Filtering keeps the order of choosing: with B, X, A selected and only A and B offered, B, A
    // remains. No tapped() is emitted for what is dropped.
    QStringList kept;
    for (const QString& id : std::as_const(m_selected)) {
        if (chip(id))
            kept.append(id);
    }
    m_selected = kept;
    showSelection();
}

void RoleChipRow::setSelected(const QStringList& ids)
{
    m_selected.clear();
    for (const QString& id : ids) {
        // A repeated id keeps its first place: B, A, B becomes B, A.
        if (!m_selected.contains(id))
            m_selected.append(id);
    }
    showSelection();
}

// Gives null for an unknown id. The pointer holds until setChoices() rebuilds the chips.
QPushButton* RoleChipRow::chip(const QString& id) const
{
    for (std::size_t i = 0; i < m_choices.size(); ++i) {
        if (m_choices[i].id == id)
            return m_chips[i];
    }
    return nullptr;
}

void RoleChipRow::onTap(const QString& id)
{
    // Worked out before the list changes, as the signal reports what the tap asked for. In report
    // mode the list stays as it is, and showSelection() puts the clicked button back.
    const bool select = !m_selected.contains(id);
    if (m_taps == Taps::select) {
        if (select)
            m_selected.append(id);
        else
            m_selected.removeAll(id);
    }
    // A click toggles the button by itself; the selection decides what it shows.
    showSelection();
    // Emitted last, so a receiver that reads selected() sees the updated list.
    Q_EMIT tapped(id, select);
}

void RoleChipRow::showSelection()
{
    // setChecked() does not emit clicked(), so this cannot lead back into onTap().
    for (std::size_t i = 0; i < m_choices.size(); ++i)
        m_chips[i]->setChecked(m_selected.contains(m_choices[i].id));
}

}  // namespace trovel

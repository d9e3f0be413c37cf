/*
 * Shows one checkable button per category plus one for no category, and keeps their checked states
 * in line with a single stored selection. A click reports its category through the callback but
 * does not select it; the owner answers by calling setSelected.
 */
#include "shared/catalogue/category_chips.h"

#include "core/theme/app_colors.h"
#include "core/widgets/button_text.h"
#include "core/widgets/flow_layout.h"

#include <QPushButton>

namespace trovel {

namespace {

// The focus rule widens the border from 1 to 2 and cuts the padding by 1 to match: 2 + 5 equals 1
// + 6, and 2 + 13 equals 1 + 14. The chip therefore keeps its size and the row does not reflow.
QString chipStyle()
{
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 16px;"
               " padding: 6px 14px; font-size: 13px; font-weight: 600; }"
               "QPushButton:hover { border-color: %4; }"
               "QPushButton:checked { background: %4; color: %5; border-color: %4; }"
               "QPushButton[keyFocus=\"true\"] { border: 2px solid %2; padding: 5px 13px; }")
        .arg(AppColors::surface.name(), AppColors::mainText.name(), AppColors::border.name(),
             AppColors::primary.name(), AppColors::onPrimary.name());
}

}  // namespace

CategoryChips::CategoryChips(const QString& keyPrefix, std::vector<MasterDataOption> categories, OnTap onTap,
                             QWidget* parent)
    : QWidget(parent), m_keyPrefix(keyPrefix), m_onTap(std::move(onTap))
{
    setObjectName(m_keyPrefix + QStringLiteral("_list"));
    setStyleSheet(chipStyle());
    auto* rows = new FlowLayout(this, 8);
    rows->setContentsMargins(0, 2, 0, 2);
    addChip(QStringLiteral("All"), std::nullopt, rows);
    for (const MasterDataOption& category : categories)
        addChip(category.name, category.id, rows);
    // Runs after the chips exist, as it checks the "All" chip among them.
    setSelected(std::nullopt);
}

void CategoryChips::addChip(const QString& label, std::optional<QString> categoryId, QLayout* row)
{
    auto* button = new QPushButton(literalButtonText(label), this);
    button->setObjectName(m_keyPrefix + QLatin1Char('_') + (categoryId ? *categoryId : QStringLiteral("all")));
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    // Keyboard focus stays in the search field, where the scanner types.
    button->setFocusPolicy(Qt::TabFocus);
    // The lambda holds its own copy of the id, so moving the original into m_chips below is
    // harmless.
    connect(button, &QPushButton::clicked, this, [this, categoryId] {
        // A click toggles the button by itself; the selection decides what it shows.
        setSelected(m_selected);
        // Called last, so a setSelected made inside the callback is not undone by the line above.
        if (m_onTap)
            m_onTap(categoryId);
    });
    row->addWidget(button);
    m_chips.push_back({std::move(categoryId), button});
}

std::vector<QPushButton*> CategoryChips::buttons() const
{
    std::vector<QPushButton*> buttons;
    buttons.reserve(m_chips.size());
    for (const Chip& chip : m_chips)
        buttons.push_back(chip.button);
    return buttons;
}

// Two empty optionals compare equal, which is how no category selects "All". An id that matches no
// chip leaves all of them unchecked. setChecked does not emit clicked, so the callback is not
// called from here.
void CategoryChips::setSelected(const std::optional<QString>& categoryId)
{
    m_selected = categoryId;
    for (const Chip& chip : m_chips)
        chip.button->setChecked(chip.categoryId == categoryId);
}

}  // namespace trovel

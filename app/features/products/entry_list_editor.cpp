/*
 * Edits a list of short texts, shown as an input row above a flow of removable chips. The string
 * list is the one source of truth: add and removeAt change it first and then call rebuildChips,
 * which throws the chips away and makes them anew. The chips therefore match the list, and a
 * chip's position is also its index in it.
 */
#include "features/products/entry_list_editor.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {


// Hands the chip's delete button back through remove, which must not be null, so the caller can
// connect it. The chip owns the button.
QWidget* removableChip(const QString& icon, const QString& text, QWidget* parent, QToolButton** remove)
{
    auto* chip = new QFrame(parent);
    chip->setStyleSheet(
        QStringLiteral("QFrame { background: %1; border-radius: 8px; }").arg(AppColors::chipGrey.name()));
    chip->setAccessibleName(text);
    auto* layout = new QHBoxLayout(chip);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(4);
    if (!icon.isEmpty()) {
        auto* image = new QLabel(chip);
        image->setPixmap(IconFont::icon(icon, AppColors::secondaryText, 14).pixmap(14, 14));
        layout->addWidget(image);
    }
    QLabel* label = styledLabel(text, 13, QFont::Normal, AppColors::mainText, chip);
    label->setObjectName(QStringLiteral("chip_text"));
    label->setWordWrap(false);
    layout->addWidget(label);
    *remove = new QToolButton(chip);
    (*remove)->setObjectName(QStringLiteral("chip_delete"));
    (*remove)->setIcon(IconFont::icon(QStringLiteral("close"), AppColors::secondaryText, 14));
    (*remove)->setToolTip(QStringLiteral("Delete"));
    (*remove)->setAutoRaise(true);
    layout->addWidget(*remove);
    return chip;
}

}  // namespace

// The body reads m_look and m_entries, as the parameters have been moved from by then.
EntryListEditor::EntryListEditor(EntryListLook look, QStringList entries, QWidget* parent)
    : QWidget(parent), m_look(std::move(look)), m_entries(std::move(entries))
{
    m_input = new QLineEdit(this);
    m_input->setObjectName(m_look.inputKey);
    m_input->setPlaceholderText(m_look.placeholder);
    // Enter and the add button share one slot, so both apply the same checks.
    connect(m_input, &QLineEdit::returnPressed, this, &EntryListEditor::add);
    auto* addButton = new QPushButton(this);
    addButton->setObjectName(m_look.addKey);
    addButton->setIcon(IconFont::icon(QStringLiteral("add"), AppColors::primary, 20));
    addButton->setToolTip(QStringLiteral("Add"));
    addButton->setAccessibleName(QStringLiteral("Add"));
    connect(addButton, &QPushButton::clicked, this, &EntryListEditor::add);
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    inputRow->addWidget(m_input, 1);
    inputRow->addWidget(addButton);

    m_chips = new QWidget(this);
    m_flow = new FlowLayout(m_chips, 6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(styledLabel(m_look.heading, 13, QFont::DemiBold, AppColors::mainText, this));
    layout->addLayout(inputRow);
    layout->addWidget(m_chips);
    // Shows the entries passed in; it needs m_chips and m_flow, so it comes after both are made.
    rebuildChips();
}

void EntryListEditor::add()
{
    // Trimming comes before both checks, so " red " counts as a repeat of "red", while "Red" is a
    // new entry because case matters.
    const QString text = m_input->text().trimmed();
    // A blank or repeated entry is refused silently; the field keeps what was typed.
    if (text.isEmpty() || m_entries.contains(text, Qt::CaseSensitive))
        return;
    m_entries.append(text);
    m_input->clear();
    rebuildChips();
}

// The position must be an index of the current list. It is, because each change rebuilds the chips
// with fresh positions.
void EntryListEditor::removeAt(int position)
{
    m_entries.removeAt(position);
    rebuildChips();
}

void EntryListEditor::rebuildChips()
{
    // Later, since the click that removes an entry comes from a chip's own button.
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        QWidget* chip = item->widget();
        // deleteLater leaves the old chip alive until control returns to the event loop, so it is
        // hidden now and does not show beside the new ones.
        chip->hide();
        // The new chips reuse the same names; clearing the old one keeps a lookup by name from
        // finding a chip about to go.
        chip->setObjectName(QString());
        chip->deleteLater();
        // takeAt gives up ownership of the layout item, and deleting the item does not delete its
        // widget.
        delete item;
    }
    for (int position = 0; position < m_entries.size(); ++position) {
        QToolButton* remove = nullptr;
        QWidget* chip = removableChip(m_look.chipIcon, m_entries.at(position), m_chips, &remove);
        chip->setObjectName(m_look.chipPrefix + QString::number(position));
        // The position is captured by value, as the loop variable moves on. With entries A, B, C,
        // the second chip removes index 1; the rebuild then gives C position 1.
        connect(remove, &QToolButton::clicked, this, [this, position] { removeAt(position); });
        m_flow->addWidget(chip);
    }
    // A hidden widget takes no room in the layout, so an empty list leaves no gap under the input
    // row.
    m_chips->setVisible(!m_entries.isEmpty());
}

}  // namespace trovel

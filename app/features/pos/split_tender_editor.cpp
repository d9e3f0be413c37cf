/*
 * Edits the list of tenders of a split payment, one row for each method and amount. The rows only
 * report edits and clicks on their remove buttons; the editor passes these on as signals, with the
 * row's current index, and changes its list only when its owner calls addRow, removeRow or
 * clearRows. After rows are added or removed singly they are renumbered, so object names and
 * indexes match the order on screen. The remaining amount is not worked out here: its text and
 * colour come from outside.
 */
#include "features/pos/split_tender_editor.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/icon_font.h"
#include "shared/sales/tender_input.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The label is what the list shows; the code is kept as the item's data and is what method()
// returns.
struct MethodItem {
    const char* label;
    const char* code;
};

// This is also the order in the list. Cash has to stay first, because an unknown method falls back
// to the first item.
constexpr MethodItem methodItems[] = {
    {"Cash", TenderInput::cash}, {"Credit", TenderInput::credit}, {"UPI", TenderInput::upi},
    {"Bank", TenderInput::bank}, {"Other", TenderInput::other},
};

// The buddy ties the label to its field for keyboard shortcuts and assistive tools.
QLabel* fieldLabel(const QString& text, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    AppTheme::setKind(label, Kind::fieldLabel);
    label->setBuddy(field);
    return label;
}

// A row on its way out keeps no key, so nothing finds it before it is deleted.
void retire(TenderRow* row)
{
    row->setObjectName(QString());
    // The search goes through all levels, so widgets inside the drop-down lose their names too.
    for (QWidget* child : row->findChildren<QWidget*>())
        child->setObjectName(QString());
    row->hide();
    row->deleteLater();
}

}  // namespace

TenderRow::TenderRow(const QString& method, const QString& amountText, QWidget* parent) : QWidget(parent)
{
    m_method = new DropDown(this);
    m_method->setAccessibleName(QStringLiteral("Method"));
    for (const MethodItem& item : methodItems)
        m_method->addItem(QString::fromLatin1(item.label), QString::fromLatin1(item.code));
    // findData gives -1 for a code that is not in the list; the lower bound of 0 turns that into
    // the first item, Cash.
    m_method->setCurrentIndex(std::max(0, m_method->findData(method)));

    m_amount = new QLineEdit(amountText, this);
    m_amount->setAccessibleName(QStringLiteral("Amount"));
    // Only a hint to on-screen keyboards. Other text can still be typed or pasted, so whoever
    // reads amountText must check it.
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    m_remove = new QToolButton(this);
    m_remove->setIcon(IconFont::icon(QStringLiteral("remove_circle_outline"), AppColors::error, 20));
    m_remove->setIconSize(QSize(20, 20));
    m_remove->setToolTip(QStringLiteral("Remove tender"));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    // Hidden until the editor decides through setRemovable whether this row may go.
    m_remove->hide();

    // Connected after the first method and amount are set, so building a row does not report an
    // edit.
    connect(m_method, &QComboBox::currentIndexChanged, this, &TenderRow::edited);
    connect(m_amount, &QLineEdit::textChanged, this, &TenderRow::edited);
    connect(m_remove, &QToolButton::clicked, this, &TenderRow::removeClicked);

    // The labels stand above the fields, so they stay in sight while an amount is typed.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(4);
    layout->addWidget(fieldLabel(QStringLiteral("Method"), m_method, this), 0, 0);
    layout->addWidget(fieldLabel(QStringLiteral("Amount"), m_amount, this), 0, 1);
    layout->addWidget(m_method, 1, 0);
    layout->addWidget(m_amount, 1, 1);
    layout->addWidget(m_remove, 1, 2);
    layout->setColumnStretch(1, 1);
}

QString TenderRow::method() const
{
    // Without a choice the row pays cash.
    const QString code = m_method->currentData().toString();
    return code.isEmpty() ? QString::fromLatin1(TenderInput::cash) : code;
}

QString TenderRow::amountText() const { return m_amount->text(); }

// Counts from 0, so the first row is "split_tender_row_0". The names tell the position and not the
// row: they change when an earlier row is removed.
void TenderRow::setIndex(int index)
{
    const QString n = QString::number(index);
    setObjectName(QStringLiteral("split_tender_row_") + n);
    m_method->setObjectName(QStringLiteral("split_tender_method_") + n);
    m_amount->setObjectName(QStringLiteral("split_tender_amount_") + n);
    m_remove->setObjectName(QStringLiteral("split_tender_remove_") + n);
}

void TenderRow::setRemovable(bool removable) { m_remove->setVisible(removable); }

// The rows have a column of their own above the button, so a new row lands below the others
// without disturbing the button or the remaining text.
SplitTenderEditor::SplitTenderEditor(QWidget* parent) : QWidget(parent)
{
    // Created without a parent; it gets one when it is added to the main layout below.
    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(6);

    m_add = new QPushButton(IconFont::icon(QStringLiteral("add"), AppColors::primary, 18),
                            QStringLiteral("Add Tender"), this);
    m_add->setObjectName(QStringLiteral("add_tender_button"));
    AppTheme::setKind(m_add, Kind::text);
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, &SplitTenderEditor::addClicked);

    m_remaining = new QLabel(this);
    m_remaining->setObjectName(QStringLiteral("split_tender_remaining"));
    // Stays hidden until showRemaining brings a text that is not empty.
    m_remaining->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(m_rowColumn);
    layout->addWidget(m_add, 0, Qt::AlignLeft);
    layout->addWidget(m_remaining);
}

void SplitTenderEditor::addRow(const QString& method, const QString& amountText)
{
    auto* row = new TenderRow(method, amountText, this);
    connect(row, &TenderRow::edited, this, &SplitTenderEditor::edited);
    // The index is looked up at the time of the click, because earlier removals shift the rows and
    // a stored index would go stale. A row that has already left the list is not found and reports
    // nothing. The row is not removed here; the receiver of the signal decides that.
    connect(row, &TenderRow::removeClicked, this, [this, row] {
        const auto at = std::find(m_rows.begin(), m_rows.end(), row);
        if (at != m_rows.end())
            Q_EMIT removeClicked(int(at - m_rows.begin()));
    });
    m_rows.push_back(row);
    m_rowColumn->addWidget(row);
    // A child added to a parent that is already visible stays hidden until it is shown.
    row->show();
    renumber();
}

// An index out of range is ignored. With rows 0, 1 and 2, removing 1 makes the old row 2 the new
// row 1, in its names as well as in the list.
void SplitTenderEditor::removeRow(int index)
{
    if (index < 0 || index >= int(m_rows.size()))
        return;
    TenderRow* row = m_rows[std::size_t(index)];
    m_rows.erase(m_rows.begin() + index);
    // Its remove button may be the sender of the click that led here.
    retire(row);
    renumber();
}

// Nothing is left to renumber, so the rows are only retired and forgotten. No signal is sent.
void SplitTenderEditor::clearRows()
{
    for (TenderRow* row : m_rows)
        retire(row);
    m_rows.clear();
}

void SplitTenderEditor::renumber()
{
    // The last row offers no remove button. This governs the buttons only: removeRow and clearRows
    // can still empty the list.
    const bool removable = m_rows.size() >= 2;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setIndex(int(i));
        m_rows[i]->setRemovable(removable);
    }
}

// Returns early when nothing has changed, which spares setting the style sheet again on repeated
// calls. An empty text hides the label, so it takes no room.
void SplitTenderEditor::showRemaining(const QString& text, const QColor& color)
{
    if (text == m_remainingText && color == m_remainingColor)
        return;
    m_remainingText = text;
    m_remainingColor = color;
    m_remaining->setText(text);
    m_remaining->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(color.name()));
    m_remaining->setVisible(!text.isEmpty());
}

}  // namespace trovel

/*
 * Keeps how the cart's sale will be paid and draws the controls for it. The choice lives in
 * m_method, m_splitPayment and the split editor's rows, while the quote is only read, for its
 * total and its offline flag. A click or an edit changes that state first and then emits
 * changed(); none of the handlers redraws anything, so the widgets follow the state only when
 * redraw() is called. leaveForOffline() changes the state without a signal, so its caller has to
 * see to the redraw.
 */
#include "features/pos/cart_tender.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/switch_row.h"
#include "features/pos/cart_quote.h"
#include "features/pos/split_tender_editor.h"
#include "shared/sales/tender_input.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

namespace {

const QString cashCode = QString::fromLatin1(TenderInput::cash);
const QString creditCode = QString::fromLatin1(TenderInput::credit);

QPushButton* segment(const QString& text, const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

CartTender::CartTender(const CartQuote& quote, QWidget* parent) : QWidget(parent), m_quote(quote), m_method(cashCode)
{
    // The single tender.
    m_toggle = new QWidget(this);
    m_toggle->setObjectName(QStringLiteral("tender_method_toggle"));
    // The focused border is 2px with 7px of padding, 9px together, the same as the usual 1px and
    // 8px, so a button keeps its size when it takes the keyboard focus.
    m_toggle->setStyleSheet(
        QStringLiteral("QPushButton { padding: 8px; border: 1px solid %1; border-radius: 8px; background: %2; }"
                       "QPushButton:checked { background: %3; color: %4; border-color: %4; font-weight: 600; }"
                       "QPushButton[keyFocus=\"true\"] { border: 2px solid %4; padding: 7px; }")
            .arg(AppColors::border.name(), AppColors::surface.name(), AppColors::primaryContainer.name(),
                 AppColors::onPrimaryContainer.name()));
    m_cashButton = segment(QStringLiteral("Cash"), QStringLiteral("tender_method_cash"), m_toggle);
    m_creditButton = segment(QStringLiteral("Credit"), QStringLiteral("tender_method_credit"), m_toggle);
    m_buttons = new QButtonGroup(m_toggle);
    // Checking one button unchecks the other, so redraw() has to check only the one that matches
    // m_method.
    m_buttons->setExclusive(true);
    m_buttons->addButton(m_cashButton);
    m_buttons->addButton(m_creditButton);
    auto* segments = new QHBoxLayout(m_toggle);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    segments->addWidget(m_cashButton, 1);
    segments->addWidget(m_creditButton, 1);
    // clicked() comes from the user and not from setChecked(), so redraw() can check a button
    // without setting the method or emitting changed() again.
    connect(m_cashButton, &QPushButton::clicked, this, [this] {
        m_method = cashCode;
        Q_EMIT changed();
    });
    connect(m_creditButton, &QPushButton::clicked, this, [this] {
        m_method = creditCode;
        Q_EMIT changed();
    });

    // Split payment.
    m_splitSwitchRow = new SwitchRow(QStringLiteral("Split payment"), QStringLiteral("split_payment_switch"), false,
                                     this);
    m_splitSwitch = m_splitSwitchRow->toggle();
    connect(m_splitSwitch, &SwitchButton::toggled, this, &CartTender::toggleSplitPayment);

    m_splitEditor = new SplitTenderEditor(this);
    connect(m_splitEditor, &SplitTenderEditor::edited, this, &CartTender::changed);
    connect(m_splitEditor, &SplitTenderEditor::addClicked, this, &CartTender::addRow);
    connect(m_splitEditor, &SplitTenderEditor::removeClicked, this, &CartTender::removeRow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_toggle);
    column->addWidget(m_splitSwitchRow);
    column->addWidget(m_splitEditor);
}

std::vector<TenderRowValue> CartTender::rows() const
{
    std::vector<TenderRowValue> rows;
    rows.reserve(m_splitEditor->rows().size());
    for (const TenderRow* row : m_splitEditor->rows())
        rows.push_back({row->method(), row->amountText()});
    return rows;
}

// One amount that cannot be parsed voids the whole sum instead of counting as zero, so a
// half-typed split has no remainder and is not balanced.
std::optional<Decimal> CartTender::splitSum() const
{
    Decimal sum;
    for (const TenderRow* row : m_splitEditor->rows()) {
        const std::optional<Decimal> amount = Decimal::parse(row->amountText().trimmed());
        if (!amount)
            return std::nullopt;
        sum += *amount;
    }
    return sum;
}

// Needs both a quote and a readable sum. The result is negative when the rows exceed the total:
// 50.00 against rows of 30.00 and 25.00 leaves -5.00.
std::optional<Decimal> CartTender::remainingSplitAmount() const
{
    if (!m_quote.quote())
        return std::nullopt;
    const std::optional<Decimal> sum = splitSum();
    if (!sum)
        return std::nullopt;
    return m_quote.quote()->grandTotal - *sum;
}

// With split payment on, m_method is ignored and a single credit row is enough.
bool CartTender::anyCredit() const
{
    if (!m_splitPayment)
        return m_method == creditCode;
    const auto& rows = m_splitEditor->rows();
    return std::any_of(rows.begin(), rows.end(), [](const TenderRow* row) { return row->method() == creditCode; });
}

// A remainder of either sign fails, and so does an unknown one, whether for want of a quote or
// because of an unreadable amount.
bool CartTender::balanced() const
{
    if (!m_splitPayment)
        return true;
    const std::optional<Decimal> remaining = remainingSplitAmount();
    return remaining && remaining->isZero();
}

void CartTender::leaveForOffline()
{
    m_method = cashCode;
    // The split switch is hidden while offline: leaving split payment keeps the sale queueable.
    leaveSplitPayment();
}

// Turning the split on starts with one row that carries the single tender's method and the whole
// total, "120.50" for a quote of 120.50, or a blank amount without a quote. Turning it off drops
// the rows, and m_method, which splitting leaves alone, counts again.
void CartTender::toggleSplitPayment(bool on)
{
    m_splitPayment = on;
    m_splitEditor->clearRows();
    if (on) {
        const std::optional<QuoteResult>& quote = m_quote.quote();
        m_splitEditor->addRow(m_method, quote ? quote->grandTotal.toFixed(2) : QString());
    }
    Q_EMIT changed();
}

// Emits nothing and leaves the switch as it is; redraw() brings the switch into line later.
void CartTender::leaveSplitPayment()
{
    if (!m_splitPayment)
        return;
    m_splitPayment = false;
    m_splitEditor->clearRows();
}

// The new row is a cash one for what is still open: a total of 100.00 with 60.00 allocated offers
// "40.00". With nothing left, too much allocated or an unknown remainder the amount starts blank.
void CartTender::addRow()
{
    const std::optional<Decimal> remaining = remainingSplitAmount();
    m_splitEditor->addRow(cashCode, remaining && remaining->sign() > 0 ? remaining->toFixed(2) : QString());
    Q_EMIT changed();
}

void CartTender::removeRow(int index)
{
    m_splitEditor->removeRow(index);
    Q_EMIT changed();
}

void CartTender::redraw(bool editable)
{
    const bool offline = m_quote.offline();
    m_splitSwitchRow->setEnabled(editable);
    m_splitEditor->setEnabled(editable);

    m_toggle->setVisible(!m_splitPayment);
    m_toggle->setEnabled(!offline && editable);
    (m_method == creditCode ? m_creditButton : m_cashButton)->setChecked(true);

    m_splitSwitchRow->setVisible(!offline);
    if (m_splitSwitch->isChecked() != m_splitPayment) {
        // After leaveSplitPayment() the state is already off while the switch is still on.
        // Unblocked, correcting the switch could run toggleSplitPayment(), which clears the rows
        // and emits changed() in the middle of a redraw.
        const QSignalBlocker quiet(m_splitSwitch);
        m_splitSwitch->setChecked(m_splitPayment);
    }
    m_splitEditor->setVisible(m_splitPayment);
    if (m_splitPayment) {
        // An unknown remainder blanks the line. An amount over the total is shown as a negative
        // remainder in the same error colour as an amount that falls short.
        const std::optional<Decimal> remaining = remainingSplitAmount();
        if (!remaining)
            m_splitEditor->showRemaining(QString(), AppColors::mainText);
        else if (remaining->isZero())
            m_splitEditor->showRemaining(QStringLiteral("Fully allocated"), AppColors::success);
        else
            m_splitEditor->showRemaining(QStringLiteral("Remaining: ") + money(remaining), AppColors::error);
    }
}

}  // namespace trovel

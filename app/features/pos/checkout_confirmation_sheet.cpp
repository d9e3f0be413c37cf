/*
 * Builds the sheet that asks the cashier to confirm a sale, and keeps it at the foot of the window
 * while its height changes. The confirm...Text functions turn the summary into display text, and
 * the constructor lays that text out once, so a later change of the cart does not show. Every
 * height goes through placeAtFoot(): the opening one from showEvent(), a dragged one from
 * SheetHandle by way of setSheetHeight(), which clamps it first. The closing code of the dialog
 * becomes the optional answer that the awaiting checkout gets.
 */
#include "features/pos/checkout_confirmation_sheet.h"

#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialogs.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trovel {

namespace {

// Shares of the window's height. The minimum must not exceed the maximum, as std::clamp requires,
// and the opening share must lie between them because showEvent() does not clamp it.
constexpr double minimumShare = 0.40;
constexpr double openingShare = 0.70;
constexpr double maximumShare = 0.92;
constexpr int sheetMaximumWidth = 640;

// Digits grouped the Indian way: the last three, then pairs ("1234567" is "12,34,567").
QString indianGrouped(const QString& digits)
{
    // Expects bare digits: a sign or a decimal point would be counted as a digit, so
    // confirmQuantityText() takes them off first.
    if (digits.size() <= 3)
        return digits;
    QString text = digits.right(3);
    qsizetype end = digits.size() - 3;
    while (end > 0) {
        // The clamp to 0 covers an odd digit left at the front: "123456" starts as "456", gains
        // "23" and then the lone "1", giving "1,23,456".
        const qsizetype start = std::max<qsizetype>(0, end - 2);
        text.prepend(QLatin1Char(','));
        text.prepend(digits.mid(start, end - start));
        end = start;
    }
    return text;
}

QFrame* sheetDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    return line;
}

// A label on the left and its value on the right.
QHBoxLayout* figureRow(const QString& label, QLabel* value, QWidget* parent, int size = 14)
{
    // The row is made without a parent; it belongs to the layout the caller adds it to.
    auto* row = new QHBoxLayout;
    row->addWidget(styledLabel(label, size, QFont::Normal, AppColors::secondaryText, parent), 1);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    return row;
}

QWidget* lineRow(const CartLine& line, const CheckoutSummary& summary, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("checkout_confirm_line_") + line.product.id);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* name = styledLabel(line.product.name, 14, QFont::DemiBold, AppColors::mainText, row);
    name->setObjectName(QStringLiteral("checkout_confirm_line_name"));
    QLabel* quantity = styledLabel(confirmQuantityText(line.quantity), 12, QFont::Normal, AppColors::secondaryText, row);
    quantity->setObjectName(QStringLiteral("checkout_confirm_line_quantity"));
    names->addWidget(name);
    names->addWidget(quantity);
    QLabel* total = styledLabel(confirmLineTotalText(summary, line.product.id), 14, QFont::DemiBold,
                                AppColors::mainText, row);
    total->setObjectName(QStringLiteral("checkout_confirm_line_total"));
    total->setWordWrap(false);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    // The names take the spare width, so the total keeps to the right edge and stays on one line.
    layout->addLayout(names, 1);
    layout->addWidget(total);
    return row;
}

// The grip at the top of the sheet: dragging it moves the sheet's top edge.
class SheetHandle : public QWidget {
public:
    explicit SheetHandle(CheckoutConfirmationSheet* sheet) : QWidget(sheet), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("checkout_confirm_handle"));
        setFixedHeight(16);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::border);
        painter.drawRoundedRect(QRectF(width() / 2.0 - 20, 4, 40, 4), 2, 2);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Screen coordinates, because the handle moves along with the sheet and a position
        // relative to it would shift during the drag. Height and position at the press are kept
        // together as the base for the moves that follow.
        m_pressY = event->globalPosition().y();
        m_pressHeight = m_sheet->height();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move event names no single button of its own, so the buttons held down are tested.
        if (!(event->buttons() & Qt::LeftButton))
            return;
        // Up makes the sheet taller: its foot stays where it is.
        m_sheet->setSheetHeight(m_pressHeight + int(std::lround(m_pressY - event->globalPosition().y())));
    }

private:
    CheckoutConfirmationSheet* m_sheet;
    double m_pressY = 0;
    int m_pressHeight = 0;
};

}  // namespace

// Rounds to three decimals, then groups just the whole part: the text "-1234.5" is split into the
// sign, "1234" and ".5", and comes out as "Qty -1,234.5". The fraction keeps its point, so a whole
// number needs no special case when the parts are joined.
QString confirmQuantityText(const Decimal& quantity)
{
    const QString plain = quantity.rounded(3).toPlainString();
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point);
    return QStringLiteral("Qty ") + (negative ? QStringLiteral("-") : QString()) + indianGrouped(whole) + fraction;
}

// Looks the price up by product id and takes the first match. Without a quote, or when the quote
// has no line for the product, a dash stands in; an offline sale therefore shows dashes per line
// even when its grand total is estimated.
QString confirmLineTotalText(const CheckoutSummary& summary, const QString& productId)
{
    if (summary.quote) {
        const auto& lines = summary.quote->lines;
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [&](const QuoteLineResult& line) { return line.productId == productId; });
        if (found != lines.end())
            return money(found->lineTotal);
    }
    return QStringLiteral("—");
}

// A quote wins over the estimate, even offline. The estimate is used offline only and is marked as
// such, so the cashier does not take it for the final price.
QString confirmGrandTotalText(const CheckoutSummary& summary)
{
    if (summary.quote)
        return money(summary.quote->grandTotal);
    if (summary.offline && summary.estimatedOfflineTotal)
        return money(summary.estimatedOfflineTotal) + QStringLiteral(" (estimated)");
    return QStringLiteral("—");
}

// The split is tested first, so its rows are listed even when offline. For a single payment,
// offline overrides the chosen tender method and the text says cash.
QString confirmPaymentText(const CheckoutSummary& summary)
{
    if (summary.splitPayment) {
        QStringList parts;
        for (const TenderRowValue& row : summary.tenderRows)
            parts << row.method + QLatin1Char(' ') + money(Decimal::parse(row.amountText.trimmed()));
        return parts.join(QStringLiteral(" + "));
    }
    if (summary.offline)
        return QStringLiteral("CASH (offline — queued for sync)");
    return summary.tenderMethod;
}

CheckoutConfirmationSheet::CheckoutConfirmationSheet(QWidget* parent, const CheckoutSummary& summary)
    : AppDialog(parent, QStringLiteral("Confirm Sale"))
{
    setObjectName(QStringLiteral("checkout_confirm_sheet"));
    // Relies on AppDialog having set a vertical box layout and a label named "dialog_title"; both
    // are used below without a null check.
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(24, 8, 24, 20);

    // The grip, then the receipt icon before the title.
    auto* title = findChild<QLabel*>(QStringLiteral("dialog_title"));
    // The title leaves the column before it joins the new row, so that one layout alone manages
    // it.
    column->removeWidget(title);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(IconFont::icon(QStringLiteral("receipt_long"), AppColors::primary, 26).pixmap(26, 26));
    titleRow->addWidget(icon);
    titleRow->addWidget(title, 1);
    column->insertLayout(0, titleRow);
    // Inserted at 0 after the title row, which moves down to second place and leaves the grip on
    // top.
    column->insertWidget(0, new SheetHandle(this));

    auto* list = new QScrollArea(this);
    list->setObjectName(QStringLiteral("checkout_confirm_lines_list"));
    list->setWidgetResizable(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows sit on the sheet's own white, not on the window colour of a scroll view.
    list->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* rows = new QWidget(list);
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 8, 0);
    rowsLayout->setSpacing(0);
    for (const auto& line : summary.lines)
        rowsLayout->addWidget(lineRow(*line, summary, rows));
    // The scroll area stretches its content to the full height; this takes up the slack, so a few
    // rows stay together at the top.
    rowsLayout->addStretch(1);
    list->setWidget(rows);
    // The list has the stretch: a taller sheet shows more lines, while the totals below stay
    // outside the scrolling part and in view.
    content()->addWidget(list, 1);

    content()->addWidget(sheetDivider(this));
    // These two figures come from the server's quote alone, so a sale without one goes straight to
    // the grand total. The tax row is also left out when the tax is zero.
    if (summary.quote) {
        QLabel* taxable = styledLabel(money(summary.quote->taxableTotal), 14, QFont::Normal, AppColors::mainText, this);
        taxable->setObjectName(QStringLiteral("checkout_confirm_taxable_total"));
        content()->addLayout(figureRow(QStringLiteral("Taxable total"), taxable, this));
        if (summary.quote->taxTotal.sign() > 0) {
            QLabel* tax = styledLabel(money(summary.quote->taxTotal), 14, QFont::Normal, AppColors::mainText, this);
            tax->setObjectName(QStringLiteral("checkout_confirm_tax_total"));
            content()->addLayout(figureRow(QStringLiteral("GST tax"), tax, this));
        }
    }
    QLabel* grand = styledLabel(confirmGrandTotalText(summary), 20, QFont::Bold, AppColors::primary, this);
    grand->setObjectName(QStringLiteral("checkout_confirm_grand_total"));
    {
        // Built by hand because figureRow() gives its label the normal weight and the secondary
        // colour.
        auto* row = new QHBoxLayout;
        row->addWidget(styledLabel(QStringLiteral("Grand Total"), 18, QFont::Bold, AppColors::mainText, this), 1);
        grand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(grand);
        content()->addLayout(row);
    }
    QLabel* payment = styledLabel(confirmPaymentText(summary), 14, QFont::DemiBold, AppColors::mainText, this);
    payment->setObjectName(QStringLiteral("checkout_confirm_payment"));
    content()->addLayout(figureRow(QStringLiteral("Payment"), payment, this));
    if (summary.customerName) {
        QLabel* customer = styledLabel(*summary.customerName, 14, QFont::DemiBold, AppColors::mainText, this);
        customer->setObjectName(QStringLiteral("checkout_confirm_customer"));
        content()->addLayout(figureRow(QStringLiteral("Customer"), customer, this));
    }

    QPushButton* cancel = addButton(QStringLiteral("Cancel"), Kind::outlined);
    cancel->setObjectName(QStringLiteral("checkout_confirm_cancel"));
    QPushButton* submit = addButton(QStringLiteral("Confirm Sale"), Kind::filled);
    submit->setObjectName(QStringLiteral("checkout_confirm_submit"));
    // A code of its own, 2, tells this button from Escape, which rejects with 0, and from accept,
    // which gives 1.
    connect(cancel, &QPushButton::clicked, this, [this] { done(cancelled); });
    connect(submit, &QPushButton::clicked, this, &QDialog::accept);

    setMinimumHeight(minimumSheetHeight());
    setMaximumHeight(maximumSheetHeight());
}

// The height of the top-level window holding the parent. Without a parent 800 stands in, which
// gives a range of 320 to 736 and an opening height of 560.
int CheckoutConfirmationSheet::windowHeight() const
{
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    return window ? window->height() : 800;
}

int CheckoutConfirmationSheet::minimumSheetHeight() const { return int(std::lround(windowHeight() * minimumShare)); }

int CheckoutConfirmationSheet::maximumSheetHeight() const { return int(std::lround(windowHeight() * maximumShare)); }

// In a window 1000 high, a drag to 950 ends at 920 and one to 300 ends at 400.
void CheckoutConfirmationSheet::setSheetHeight(int height)
{
    placeAtFoot(std::clamp(height, minimumSheetHeight(), maximumSheetHeight()));
}

void CheckoutConfirmationSheet::showEvent(QShowEvent* event)
{
    // The base class goes first, so that its own placing of the dialog is overridden by the one
    // below.
    AppDialog::showEvent(event);
    // The limits are worked out again because the window may have been resized since construction.
    // They are set before placing, as Qt holds the new geometry to them.
    setMinimumHeight(minimumSheetHeight());
    setMaximumHeight(maximumSheetHeight());
    placeAtFoot(int(std::lround(windowHeight() * openingShare)));
}

void CheckoutConfirmationSheet::placeAtFoot(int height)
{
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    // With no window to align to, just the height changes and the sheet stays where it is.
    if (!window) {
        resize(width(), height);
        return;
    }
    const int sheetWidth = std::min(window->width(), sheetMaximumWidth);
    // The dialog is a window itself and is placed in screen coordinates. For a window at (100,
    // 50), 1000 wide and 900 high, a sheet of 640 by 630 goes to x 280 and y 320, so its foot is
    // at 950, the window's own.
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    setGeometry(origin.x() + (window->width() - sheetWidth) / 2, origin.y() + window->height() - height, sheetWidth,
                height);
}

// The summary is taken by value, so the coroutine owns it and does not depend on the caller's
// copy.
QCoro::Task<std::optional<bool>> showCheckoutConfirmationSheet(QWidget* parent, CheckoutSummary summary)
{
    const int code = co_await showDialog(new CheckoutConfirmationSheet(parent, summary));
    if (code == QDialog::Accepted)
        co_return true;
    if (code == CheckoutConfirmationSheet::cancelled)
        co_return false;
    // Reached when the sheet was dismissed without either button, for example with Escape.
    co_return std::nullopt;
}

}  // namespace trovel

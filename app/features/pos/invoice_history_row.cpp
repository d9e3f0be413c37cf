/*
 * Lays out one archive entry as a tappable card: badge at the left, number over subtitle in the
 * middle, total at the right. A tap is passed on as chosen() with the invoice's id, so the owner
 * of the row decides what opens.
 */
#include "features/pos/invoice_history_row.h"

#include "core/format/date_format.h"
#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int receiptBadgeSize = 44;

QWidget* receiptBadge(QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("invoice_history_item_badge"));
    badge->setFixedSize(receiptBadgeSize, receiptBadgeSize);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(IconFont::icon(QStringLiteral("receipt_long"), AppColors::secondary, 24).pixmap(24, 24));
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 10px;").arg(AppColors::secondaryContainer.name()));
    return badge;
}

}  // namespace

// Either part may be missing: with both the result is "name · time", with one it is that part
// without a separator, and with neither it is empty.
QString InvoiceHistoryRow::subtitleOf(const InvoiceSummary& invoice)
{
    QStringList parts;
    if (invoice.customerName)
        parts.append(*invoice.customerName);
    if (invoice.finalizedAt)
        parts.append(formatDateTime(*invoice.finalizedAt));
    return parts.join(QStringLiteral(" · "));
}

InvoiceHistoryRow::InvoiceHistoryRow(InvoiceSummary invoice, QWidget* parent)
    : TappableCard(parent), m_invoice(std::move(invoice))
{
    setObjectName(QStringLiteral("invoice_history_item_") + m_invoice.id);
    // From here on m_invoice is read, not the parameter, which has been moved from. The id in the
    // object name tells the rows apart.
    connect(this, &TappableCard::tapped, this, [this] { Q_EMIT chosen(m_invoice.id); });

    QLabel* number = styledLabel(m_invoice.invoiceNumber, 15, QFont::Bold, AppColors::mainText, this);
    number->setObjectName(QStringLiteral("invoice_history_item_number"));
    QLabel* subtitle = styledLabel(subtitleOf(m_invoice), 12, QFont::Normal, AppColors::secondaryText, this);
    subtitle->setObjectName(QStringLiteral("invoice_history_item_subtitle"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(number);
    texts->addWidget(subtitle);

    QLabel* total = styledLabel(money(m_invoice.grandTotal), 15, QFont::Bold, AppColors::primary, this);
    total->setObjectName(QStringLiteral("invoice_history_item_total"));
    total->setWordWrap(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(14);
    layout->addWidget(receiptBadge(this), 0, Qt::AlignVCenter);
    // The texts take all the spare width, which pushes the total to the right edge; the total
    // itself is kept on one line.
    layout->addLayout(texts, 1);
    layout->addWidget(total, 0, Qt::AlignVCenter);
}

}  // namespace trovel

/*
 * Turns one ledger entry into a tile whose look depends on the tab it stands in. lookOf settles
 * the name, icon, title and amount first, and the constructor lays them out and connects what can
 * be clicked. The tile opens nothing itself: it emits the invoice's id or the whole entry and
 * leaves the rest to its listeners.
 */
#include "features/customers/ledger_tiles.h"

#include "core/format/date_format.h"
#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// What differs between the kinds of tile, gathered so that the constructor can lay them all out
// the same way.
struct TileLook {
    QString key;
    QString icon;
    QColor iconColour;
    QString title;
    QString amount;
    QColor amountColour;
};

// One entry can look different in each tab. An INVOICE with a debit of 1000 and a credit of 400
// shows 1000 under Invoices, -400 under Payments and +1000 under Transactions. The prefix of the
// key differs too, so the three tiles do not share an object name.
TileLook lookOf(LedgerTile::Kind kind, const LedgerEntry& entry)
{
    const QString description = entry.description.value_or(QString());
    // A missing description and an empty one are treated alike: both give way to the fallback.
    const auto titled = [&](const QString& fallback) { return description.isEmpty() ? fallback : description; };
    switch (kind) {
    case LedgerTile::Kind::Invoice:
        return {QStringLiteral("customer_ledger_invoice_") + entry.documentId, QStringLiteral("receipt_long"),
                AppColors::secondary, titled(QStringLiteral("Invoice")), money(entry.debit), AppColors::primary};
    case LedgerTile::Kind::Payment:
        return {QStringLiteral("customer_ledger_payment_") + entry.id, QStringLiteral("south_west"),
                AppColors::success, titled(QStringLiteral("Payment received")), u'-' + money(entry.credit),
                AppColors::success};
    case LedgerTile::Kind::Transaction:
        break;
    }
    // The debit decides: an entry with one counts as a charge even if it has a credit as well.
    // Without a debit the credit is shown with a minus.
    const bool debit = entry.debit > Decimal(0);
    return {QStringLiteral("customer_ledger_entry_") + entry.id,
            debit ? QStringLiteral("north_east") : QStringLiteral("south_west"),
            debit ? AppColors::error : AppColors::success,
            titled(entry.documentType),
            debit ? u'+' + money(entry.debit) : u'-' + money(entry.credit),
            debit ? AppColors::error : AppColors::success};
}

}  // namespace

LedgerTile::LedgerTile(Kind kind, LedgerEntry entry, QWidget* parent)
    : TappableCard(parent), m_kind(kind), m_entry(std::move(entry))
{
    // Reads the member because the parameter has already been moved from.
    const TileLook look = lookOf(m_kind, m_entry);
    setObjectName(look.key);
    if (opensInvoice())
        connect(this, &TappableCard::tapped, this, [this] { Q_EMIT invoiceOpened(m_entry.documentId); });
    else
        unsetCursor();  // only an invoice with its id opens anything

    QLabel* title = styledLabel(look.title, 14, QFont::DemiBold, AppColors::mainText, this);
    title->setObjectName(QStringLiteral("ledger_tile_title"));
    auto* under = new QHBoxLayout;
    under->setSpacing(8);
    // Only this tab mixes document types, so only here does a tile carry its type as a badge.
    if (m_kind == Kind::Transaction) {
        QLabel* type = styledLabel(m_entry.documentType, 11, QFont::DemiBold, AppColors::secondaryText, this);
        type->setObjectName(QStringLiteral("ledger_tile_type"));
        type->setWordWrap(false);
        type->setStyleSheet(QStringLiteral("background: #F1F5F9; border-radius: 6px; padding: 1px 6px;"));
        under->addWidget(type);
    }
    QLabel* date = styledLabel(formatDateTime(m_entry.entryDate), 12, QFont::Normal, AppColors::secondaryText, this);
    date->setObjectName(QStringLiteral("ledger_tile_date"));
    date->setWordWrap(false);
    under->addWidget(date);
    under->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addLayout(under);

    QLabel* amount = styledLabel(look.amount, 15, QFont::Bold, look.amountColour, this);
    amount->setObjectName(QStringLiteral("ledger_tile_amount"));
    amount->setWordWrap(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 10, 10);
    layout->setSpacing(12);
    layout->addWidget(iconLabel(look.icon, look.iconColour, 24, this), 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addWidget(amount, 0, Qt::AlignVCenter);
    if (m_kind == Kind::Invoice)
        layout->addWidget(iconLabel(QStringLiteral("chevron_right"), AppColors::secondaryText, 22, this), 0,
                          Qt::AlignVCenter);
    // Under Payments this leaves out an INVOICE entry that carries a credit, as the button is for
    // RECEIPT entries alone.
    if (m_kind != Kind::Invoice && m_entry.documentType == QLatin1String("RECEIPT")) {
        m_receipt = new QToolButton(this);
        // The same receipt can stand under both Payments and Transactions, so each tab gives its
        // button a prefix of its own.
        m_receipt->setObjectName((m_kind == Kind::Payment ? QStringLiteral("view_receipt_")
                                                          : QStringLiteral("view_receipt_txn_"))
                                 + m_entry.id);
        m_receipt->setIcon(IconFont::icon(QStringLiteral("receipt"), AppColors::primary, 22));
        m_receipt->setToolTip(QStringLiteral("View Receipt"));
        m_receipt->setAccessibleName(QStringLiteral("View Receipt"));
        m_receipt->setAutoRaise(true);
        m_receipt->setCursor(Qt::PointingHandCursor);
        // Sends the tile's own entry, so the listener need not look it up by id.
        connect(m_receipt, &QToolButton::clicked, this, [this] { Q_EMIT receiptRequested(m_entry); });
        layout->addWidget(m_receipt, 0, Qt::AlignVCenter);
    }
}

// The constructor calls this to decide whether to connect the tap, so the kind and the entry must
// be set before it.
bool LedgerTile::opensInvoice() const { return m_kind == Kind::Invoice && !m_entry.documentId.isEmpty(); }

}  // namespace trovel

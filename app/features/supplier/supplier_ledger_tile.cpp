/*
 * Lays out one ledger entry as a row: a round arrow, the title above its type chip and date, and
 * the signed amount at the right. The constructor asks isCredit once and uses that answer for
 * circle, arrow, sign, figure and ink, so these cannot contradict each other. The entry itself is
 * not stored, so a changed entry needs a new tile.
 */
#include "features/supplier/supplier_ledger_tile.h"

#include "core/format/date_format.h"
#include "core/format/number_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "features/supplier/supplier_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

// A credit raises what the shop owes (rose), a debit lowers it (green).
const QColor& creditCircle = AppColors::errorContainer;
const QColor& creditInk = AppColors::error;
const QColor& debitCircle = AppColors::successLight;
const QColor& debitInk = AppColors::success;
constexpr int circleSize = 40;

QWidget* circle(bool credit, QWidget* parent)
{
    BoxDecoration look;
    look.color = credit ? creditCircle : debitCircle;
    look.border.width = 0;
    // Half the side rounds the square frame into a full circle: 40 / 2.0 = 20.
    look.radius = circleSize / 2.0;
    auto* round = new CardFrame(parent, look);
    round->setObjectName(QStringLiteral("supplier_ledger_circle"));
    round->setFixedSize(circleSize, circleSize);
    auto* arrow = new QLabel(round);
    arrow->setPixmap(IconFont::icon(credit ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"),
                                    credit ? creditInk : debitInk, 20)
                         .pixmap(20, 20));
    arrow->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(round);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(arrow);
    return round;
}

}  // namespace

// The comparison is strict, so an entry with neither credit nor debit falls to the debit side and
// shows a minus sign before a zero amount. An entry with credit 100 and debit 40 shows only +100.
bool SupplierLedgerTile::isCredit(const SupplierLedgerEntry& entry) { return entry.credit > Decimal(); }

SupplierLedgerTile::SupplierLedgerTile(const SupplierLedgerEntry& entry, QWidget* parent) : CardFrame(parent)
{
    setObjectName(QStringLiteral("supplier_ledger_entry_") + entry.id);
    const bool credit = isCredit(entry);

    // The document type stands in only when there is no description at all, and then it appears
    // twice, here and in the chip below. A description that is present but empty is shown as it
    // is.
    QLabel* title = styledLabel(entry.description.value_or(entry.documentType), 14, QFont::DemiBold,
                                AppColors::mainText, this);
    title->setObjectName(QStringLiteral("supplier_ledger_title"));

    auto* subtitle = new QHBoxLayout;
    subtitle->setSpacing(8);
    auto* type = new ChipLabel(supplierChipGround, AppColors::secondaryText, this);
    type->setObjectName(QStringLiteral("supplier_ledger_type"));
    type->setText(entry.documentType);
    subtitle->addWidget(type);
    QLabel* date = styledLabel(formatDateTime(entry.entryDate), 12, QFont::Normal, AppColors::secondaryText, this);
    date->setObjectName(QStringLiteral("supplier_ledger_date"));
    date->setWordWrap(false);
    subtitle->addWidget(date);
    // Takes up the spare width, which keeps the chip and the date together at the left.
    subtitle->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addLayout(subtitle);

    QLabel* amount = styledLabel(credit ? QStringLiteral("+") + money(entry.credit) : QStringLiteral("-") + money(entry.debit),
                                 15, QFont::Bold, credit ? creditInk : debitInk, this);
    amount->setObjectName(QStringLiteral("supplier_ledger_amount"));
    amount->setWordWrap(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(12);
    layout->addWidget(circle(credit, this), 0, Qt::AlignVCenter);
    // Only the texts stretch. The circle and the amount keep their own width, so a long title
    // gives way before the amount does.
    layout->addLayout(texts, 1);
    layout->addWidget(amount, 0, Qt::AlignVCenter);
}

}  // namespace trovel

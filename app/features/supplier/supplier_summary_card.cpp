/*
 * Draws a supplier's key figures as white text on an orange card, in up to three rows: code and
 * GSTIN, phone, then payable and terms. The whole card is built in the constructor and keeps no
 * reference to the detail, so fresh figures need a new card. Missing optional values leave out
 * their widgets instead of showing blanks. Two small helpers give chips and labels their common
 * look and their object names.
 */
#include "features/supplier/supplier_summary_card.h"

#include "core/format/number_format.h"
#include "core/widgets/chip_label.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

const QColor orangeFrom = QColor::fromRgba(0xFFEA580C);
const QColor orangeTo = QColor::fromRgba(0xFFF59E0B);
const QColor chipOnOrange = QColor(255, 255, 255, 56);

// A free function because the base class needs the finished decoration in the initialiser list,
// before the constructor's body runs.
BoxDecoration orangeCard()
{
    BoxDecoration look;
    look.gradient = diagonalGradient(orangeFrom, orangeTo);
    look.border.width = 0;
    look.radius = 18;
    return look;
}

ChipLabel* chip(const QString& text, const QString& key, QWidget* parent)
{
    auto* label = new ChipLabel(chipOnOrange, Qt::white, parent);
    label->setObjectName(key);
    label->setText(text);
    return label;
}

// Captions pass an empty key and so get no object name; the labels that carry values can be looked
// up by theirs.
QLabel* white(const QString& text, int size, QFont::Weight weight, const QString& key, QWidget* parent)
{
    QLabel* label = styledLabel(text, size, weight, Qt::white, parent);
    label->setObjectName(key);
    return label;
}

}  // namespace

SupplierSummaryCard::SupplierSummaryCard(const SupplierDetail& detail, QWidget* parent)
    : CardFrame(parent, orangeCard())
{
    setObjectName(QStringLiteral("supplier_summary_card"));

    auto* top = new QHBoxLayout;
    top->addWidget(chip(detail.supplierCode, QStringLiteral("supplier_summary_code"), this));
    top->addStretch(1);
    // The stretch added before this pushes the GSTIN chip to the right edge. Without a GSTIN the
    // code chip still stays at the left.
    if (detail.gstin)
        top->addWidget(chip(QStringLiteral("GSTIN: ") + *detail.gstin, QStringLiteral("supplier_summary_gstin"), this));

    auto* bottom = new QHBoxLayout;
    auto* owed = new QVBoxLayout;
    owed->setSpacing(2);
    owed->addWidget(white(QStringLiteral("Outstanding Payable"), 13, QFont::Normal, QString(), this));
    QLabel* payable = white(money(detail.outstandingPayable), 28, QFont::Bold,
                            QStringLiteral("supplier_outstanding_payable"), this);
    // Keeps the large amount on a single line, so that a long figure is not broken in the middle.
    payable->setWordWrap(false);
    owed->addWidget(payable);
    auto* terms = new QVBoxLayout;
    terms->setSpacing(4);
    terms->addWidget(white(QStringLiteral("Payment Terms"), 13, QFont::Normal, QString(), this), 0, Qt::AlignRight);
    // The terms are a plain number and not optional, so this chip is present for every supplier: 0
    // reads "0 days".
    terms->addWidget(chip(QString::number(detail.paymentTermsDays) + QStringLiteral(" days"),
                          QStringLiteral("supplier_summary_terms"), this),
                     0, Qt::AlignRight);
    // The payable takes the spare width, which holds the terms against the right edge.
    bottom->addLayout(owed, 1);
    bottom->addLayout(terms);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);
    layout->addLayout(top);
    // The row is created only when there is a number, so a supplier without one has neither an
    // empty line nor its extra 12 pixels of spacing. It must be added between top and bottom,
    // since the order of adding is the order on screen.
    if (detail.phone) {
        auto* phoneRow = new QHBoxLayout;
        phoneRow->setSpacing(6);
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("supplier_summary_phone_icon"));
        icon->setPixmap(IconFont::icon(QStringLiteral("phone"), Qt::white, 16).pixmap(16, 16));
        phoneRow->addWidget(icon);
        phoneRow->addWidget(white(*detail.phone, 14, QFont::Normal, QStringLiteral("supplier_summary_phone"), this), 1);
        layout->addLayout(phoneRow);
    }
    layout->addLayout(bottom);
}

}  // namespace trovel

/*
 * Sets up the shared stock line form for a contra and turns its fields into a ContraLineDraft. The
 * labels and widget keys go to the base class as a look, and an existing line is filled back into
 * the fields. On save, readLine() checks the input and save() pops the screen with the result.
 */
#include "features/contra/contra_line_form_screen.h"

#include "core/ui/navigator.h"

#include <QLineEdit>

namespace trovel {

namespace {

// Only the title and the batch label depend on the product; the label announces the rule that
// readLine() enforces.
StockLineFormLook contraLineLook(const Product& product)
{
    StockLineFormLook look;
    look.title = product.name;
    look.batchLabel = product.batchRequired ? QStringLiteral("Batch code (required)")
                                            : QStringLiteral("Batch code (optional)");
    look.batchKey = QStringLiteral("contra_line_batch_field");
    look.manufactureLabel = QStringLiteral("Manufacture date (optional)");
    look.manufactureKey = QStringLiteral("contra_line_manufacture_date_tile");
    look.expiryLabel = QStringLiteral("Expiry date (optional)");
    look.expiryKey = QStringLiteral("contra_line_expiry_date_tile");
    look.unsetDateText = QStringLiteral("Not set");
    look.quantityLabel = QStringLiteral("Quantity taken back");
    look.quantityKey = QStringLiteral("contra_line_qty_field");
    look.priceLabel = QStringLiteral("Credit price per unit (₹)");
    look.priceKey = QStringLiteral("contra_line_price_field");
    look.qualityKey = QStringLiteral("contra_line_quality_dropdown");
    look.saveLabel = QStringLiteral("Save Line");
    look.saveKey = QStringLiteral("contra_line_save_button");
    look.errorAboveCards = false;
    return look;
}

}  // namespace

// The base class is built before m_product, so contraLineLook() reads the product before it is
// moved from.
ContraLineFormScreen::ContraLineFormScreen(Product product, std::optional<ContraLineDraft> existing,
                                           QWidget* parent)
    : StockLineForm(contraLineLook(product), parent), m_product(std::move(product))
{
    // The price is filled in with two decimals, the form in which it is posted: 12.5 shows as
    // 12.50.
    if (existing)
        fill(existing->batchCode, existing->quantity.toPlainString(), existing->valuationUnitPrice.toFixed(2),
             existing->manufactureDate, existing->expiryDate, existing->qualityStatus);
}

std::optional<ContraLineDraft> ContraLineFormScreen::readLine()
{
    // The checks run in the order quantity, price, batch and stop at the first failure, so one
    // message shows at a time. A quantity of 0 is refused, while a price of 0 passes.
    const std::optional<Decimal> quantity = typedAboveZero(quantityField());
    if (!quantity) {
        showError(QStringLiteral("Enter a quantity greater than zero"));
        return std::nullopt;
    }
    const std::optional<Decimal> price = typedNotBelowZero(priceField());
    if (!price) {
        showError(QStringLiteral("Enter a valid, non-negative unit price"));
        return std::nullopt;
    }
    const QString batch = batchText();
    if (m_product.batchRequired && batch.isEmpty()) {
        showError(QStringLiteral("This product requires a batch code"));
        return std::nullopt;
    }
    // m_product is copied, not moved, so readLine() can be called again on the same form.
    return ContraLineDraft{m_product, batch, manufactureDate(), expiryDate(), *quantity, *price, qualityStatus()};
}

// When a check fails nothing is popped: the form stays open with its message and the typed values.
void ContraLineFormScreen::save()
{
    if (const std::optional<ContraLineDraft> line = readLine())
        Navigator::popFrom(this, QVariant::fromValue(*line));
}

}  // namespace trovel

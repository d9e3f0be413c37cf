#pragma once

class QWidget;

namespace trovel {

struct ProductDetail;
struct StockSummaryLine;

// The cards of the product detail screen, each built from the loaded product.

// Avatar, name and local name, the ACTIVE or INACTIVE pill and the SKU chip.
QWidget* productHeaderCard(const ProductDetail& product, QWidget* parent);
// The quantity on hand with its unit and the status as received.
QWidget* productStockCard(const StockSummaryLine& line, QWidget* parent);
QWidget* productPricingCard(const ProductDetail& product, QWidget* parent);
QWidget* productInventoryCard(const ProductDetail& product, QWidget* parent);
QWidget* productTaxCard(const ProductDetail& product, QWidget* parent);
QWidget* productHandlingCard(const ProductDetail& product, QWidget* parent);
// Null when the product has no barcodes, or no aliases.
QWidget* productBarcodesCard(const ProductDetail& product, QWidget* parent);
QWidget* productAliasesCard(const ProductDetail& product, QWidget* parent);

}  // namespace trovel

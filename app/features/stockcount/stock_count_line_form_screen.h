#pragma once

#include "core/decimal.h"
#include "features/stockcount/stock_count_records.h"
#include "shared/catalogue/product.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace trovel {

class AppServices;
class DropDown;
class FailureBox;
class LoadView;

// What the line form answers: the batch counted, what was found and why it differs.
struct StockCountLineResult {
    QString batchId;
    Decimal countedQty;  // zero or more
    QString reason;      // trimmed; may be empty
};

// Reads a counted quantity as typed: surrounding blanks are ignored; none for text that is not
// a decimal and for a value below zero.
std::optional<Decimal> readCountedQuantity(const QString& text);

// The product's name over its batches at the count's location, the counted quantity and an
// optional reason. The first batch is chosen as the batches arrive; a failed batch load shows
// with Retry, never as "no batches". Pushed as a route, it pops
// with a StockCountLineResult (as a QVariant), or with nothing on back. It calls no server but
// for the batches.
class StockCountLineFormScreen : public QWidget {
    Q_OBJECT
public:
    StockCountLineFormScreen(AppServices& services, QString countId, Product product, QWidget* parent = nullptr);

    bool isLoading() const;

private:
    QCoro::Task<> loadBatches();
    void save();
    void showState();

    AppServices& m_services;
    QString m_countId;
    Product m_product;
    std::vector<BatchOption> m_batches;
    std::optional<QString> m_error;  // what the last save found wrong

    LoadView* m_view;
    FailureBox* m_errorBox;
    QStackedWidget* m_batchSlot;  // "no batches", or the batch drop-down
    DropDown* m_batch;
    QLineEdit* m_quantity;
    QLineEdit* m_reason;
    QPushButton* m_save;
};

}  // namespace trovel

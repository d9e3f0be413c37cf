#pragma once

#include "core/session/pending_writes.h"
#include "core/widgets/rows_in_place.h"
#include "features/stockcount/stock_count_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace trovel {

class AppServices;
class BusyButton;
class EmptyState;
class FloatingActionButton;
class LoadView;
class ScreenTitleBar;

// One recorded line as it is sent: unchanged, a retry goes out under the same key.
struct CountLineDraft {
    QString productId;
    QString batchId;
    Decimal countedQty;
    QString reason;

    bool operator==(const CountLineDraft&) const = default;
};

// One stock count with its lines. While it is IN_PROGRESS it adds counted batches (product
// picker, then the line form), posts or cancels; any count with lines exports as CSV. Every
// change is followed by a full reload. Each of the count's writes is kept with its key until it
// succeeds, so a retry after a lost reply repeats it, and its action waits while it is on its way;
// "Cancel Count" and "Post Count" wait for each other too.
class StockCountScreen : public QWidget {
    Q_OBJECT
public:
    StockCountScreen(AppServices& services, QString countId, QWidget* parent = nullptr);

    bool isLoading() const;
    bool isPosting() const { return m_posting; }
    const std::optional<StockCountDetail>& count() const { return m_count; }

private:
    QCoro::Task<> load();
    QCoro::Task<> addProduct();
    QCoro::Task<> postCount();
    QCoro::Task<> cancelCount();
    QCoro::Task<> exportCsv();
    void applyState();

    AppServices& m_services;
    QString m_countId;
    PendingWrite<CountLineDraft> m_line;
    PendingWrite<QString> m_post;
    PendingWrite<QString> m_cancel;
    std::optional<StockCountDetail> m_count;
    bool m_posting = false;

    ScreenTitleBar* m_title;
    QToolButton* m_export;
    LoadView* m_view;
    QLabel* m_statusIcon;
    QLabel* m_status;
    QLabel* m_itemCount;
    EmptyState* m_noLines;
    QWidget* m_linesList;
    QWidget* m_rowsHolder;
    RowsInPlace<CountLine> m_rows;
    QWidget* m_bottomBar;
    QPushButton* m_cancelButton;
    BusyButton* m_postButton;
    FloatingActionButton* m_addItem;
};

}  // namespace trovel

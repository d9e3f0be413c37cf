#pragma once

#include "shared/reports/stock_summary.h"

#include <QAbstractListModel>
#include <QColor>
#include <QString>

#include <vector>

namespace trovel {

// Which stock statuses stock management lists.
enum class StockFilter { all, lowStock, outOfStock };

// A status pill's text and colours.
struct StockPill {
    QString text;
    QColor foreground;
    QColor background;
};

// "Reorder at " and the level rounded half away from zero, then the unit; empty without a level.
QString reorderText(const StockSummaryLine& line);
// The quantity on hand in plain decimal form, then the unit.
QString onHandText(const StockSummaryLine& line);
StockPill stockPill(const StockSummaryLine& line);
QString alertText(bool enabled);

// The lines of a stock summary that the search and the filter let through, in the server's
// order, as model rows: Qt::UserRole holds "stock_line_" + the product id, Qt::AccessibleTextRole
// every text the card paints. The search is a plain substring of the name or the SKU, any case,
// blanks around it ignored. While switchesEnabled is off no alert switch may be turned.
class StockLineModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int keyRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    void setLines(std::vector<StockSummaryLine> lines);
    void setView(QString query, StockFilter filter);
    void setSwitchesEnabled(bool enabled);
    bool switchesEnabled() const { return m_switchesEnabled; }

    const StockSummaryLine& lineAt(int row) const { return m_lines[m_visible[static_cast<std::size_t>(row)]]; }
    int rowOf(const QString& productId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    bool passes(std::size_t line) const;
    void refilter();

    std::vector<StockSummaryLine> m_lines;
    std::vector<std::pair<QString, QString>> m_folded;  // each line's name and SKU in lower case
    std::vector<std::size_t> m_visible;
    QString m_query;
    StockFilter m_filter = StockFilter::all;
    bool m_switchesEnabled = true;
};

}  // namespace trovel

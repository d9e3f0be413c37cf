/*
 * Holds the lines of a stock summary and exposes those that pass the search and the status filter
 * as rows. Rows are indexes into the full line vector, so filtering copies no lines and keeps
 * their order. New lines, or a changed query or filter, rebuild that index in a model reset, and
 * the text helpers here serve both the painted card and its accessible text.
 */
#include "features/reports/stock_line_model.h"

#include "core/theme/app_colors.h"

namespace trovel {

QString reorderText(const StockSummaryLine& line)
{
    if (!line.reorderLevel)
        return QString();
    return QStringLiteral("Reorder at ") + line.reorderLevel->rounded(0).toPlainString() + QLatin1Char(' ') + line.uomCode;
}

QString onHandText(const StockSummaryLine& line)
{
    return line.onHandQty.toPlainString() + QLatin1Char(' ') + line.uomCode;
}

// Out of stock is tested first, so it wins should a line count as both.
StockPill stockPill(const StockSummaryLine& line)
{
    if (line.isOutOfStock())
        return {QStringLiteral("Out of Stock"), AppColors::onErrorContainer, AppColors::errorContainer};
    if (line.isLowStock())
        return {QStringLiteral("Low Stock"), AppColors::pendingText, AppColors::pendingLight};
    return {QStringLiteral("In Stock"), AppColors::successText, AppColors::successLight};
}

QString alertText(bool enabled)
{
    return enabled ? QStringLiteral("Low/out-of-stock alerts on")
                   : QStringLiteral("Alerts off — excluded from dashboard banner");
}

void StockLineModel::setLines(std::vector<StockSummaryLine> lines)
{
    m_lines = std::move(lines);
    // Entry i belongs to line i, and passes reads both by one index, so this must be rebuilt
    // before refilter runs. Folding here spares doing it at each keystroke.
    m_folded.clear();
    m_folded.reserve(m_lines.size());
    for (const StockSummaryLine& line : m_lines)
        m_folded.emplace_back(line.name.toLower(), line.sku.toLower());
    refilter();
}

void StockLineModel::setView(QString query, StockFilter filter)
{
    // Normalised before the comparison, so going from "tea" to " Tea " causes no reset.
    query = query.trimmed().toLower();
    if (query == m_query && filter == m_filter)
        return;
    m_query = std::move(query);
    m_filter = filter;
    refilter();
}

void StockLineModel::setSwitchesEnabled(bool enabled)
{
    if (enabled == m_switchesEnabled)
        return;
    m_switchesEnabled = enabled;
    // Repaints the visible rows, as the delegate reads the flag while painting. An empty model has
    // no last row to name.
    if (!m_visible.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

// Gives the filtered row, or -1 when the product is unknown or filtered out.
int StockLineModel::rowOf(const QString& productId) const
{
    for (std::size_t row = 0; row < m_visible.size(); ++row) {
        if (m_lines[m_visible[row]].productId == productId)
            return static_cast<int>(row);
    }
    return -1;
}

// The index counts in m_lines, not in visible rows.
bool StockLineModel::passes(std::size_t index) const
{
    const StockSummaryLine& line = m_lines[index];
    if (m_filter == StockFilter::lowStock && !line.isLowStock())
        return false;
    if (m_filter == StockFilter::outOfStock && !line.isOutOfStock())
        return false;
    return m_query.isEmpty() || m_folded[index].first.contains(m_query) || m_folded[index].second.contains(m_query);
}

void StockLineModel::refilter()
{
    beginResetModel();
    m_visible.clear();
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        if (passes(index))
            m_visible.push_back(index);
    }
    endResetModel();
}

int StockLineModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_visible.size());
}

QVariant StockLineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const StockSummaryLine& line = lineAt(index.row());
    switch (role) {
    case keyRole:
        return QStringLiteral("stock_line_") + line.productId;
    case Qt::DisplayRole:
        return line.name;
    case Qt::AccessibleTextRole: {
        QStringList texts{line.name, line.sku};
        if (const QString reorder = reorderText(line); !reorder.isEmpty())
            texts << reorder;
        texts << onHandText(line) << stockPill(line).text << alertText(line.stockAlertEnabled);
        return texts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

}  // namespace trovel

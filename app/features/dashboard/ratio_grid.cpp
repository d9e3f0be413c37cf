/*
 * Places its cells row by row at a size worked out from the widget's width, with the column count
 * and ratio asked from shapeFor. heightForWidth and placeCells repeat the same width arithmetic,
 * so a change to one must be made in the other, or the height asked for no longer fits the rows.
 * Both adding a cell and resizing place all cells again and end in placed.
 */
#include "features/dashboard/ratio_grid.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace trovel {

namespace {

constexpr int cellGap = 12;

}  // namespace

RatioGrid::RatioGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void RatioGrid::addCell(QWidget* cell)
{
    cell->setParent(this);
    m_cells.push_back(cell);
    placeCells();
    updateGeometry();
}

int RatioGrid::heightForWidth(int width) const
{
    if (m_cells.empty())
        return 0;
    const Shape shape = shapeFor(width);
    // Rounds up, so five cells in 3 columns take (5 + 2) / 3 = 2 rows.
    const int rows = int(m_cells.size() + shape.columns - 1) / shape.columns;
    const double cellWidth = std::max(0.0, double(width - cellGap * (shape.columns - 1)) / shape.columns);
    return int(std::ceil(rows * cellWidth / shape.ratio)) + cellGap * (rows - 1);
}

QSize RatioGrid::sizeHint() const
{
    return {400, heightForWidth(400)};
}

void RatioGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

void RatioGrid::placeCells()
{
    const Shape shape = shapeFor(width());
    const double cellWidth = std::max(0.0, double(width() - cellGap * (shape.columns - 1)) / shape.columns);
    const double cellHeight = cellWidth / shape.ratio;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const double x = int(i) % shape.columns * (cellWidth + cellGap);
        const double y = int(i) / shape.columns * (cellHeight + cellGap);
        const QPoint topLeft(int(std::round(x)), int(std::round(y)));
        // Both corners are rounded from exact positions and the size is their difference, so
        // rounding errors do not add up along a row.
        const QPoint bottomRight(int(std::round(x + cellWidth)), int(std::round(y + cellHeight)));
        m_cells[i]->setGeometry(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())));
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_cells[i]->show();
    }
    placed(shape.columns);
}

}  // namespace trovel

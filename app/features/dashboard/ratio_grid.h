#pragma once

#include <QWidget>

#include <vector>

namespace trovel {

// Cells of one width-to-height ratio in equal columns, 12 pixels apart both ways, the column
// count and ratio chosen from the width. It does not scroll: it asks for the height of all rows.
class RatioGrid : public QWidget {
    Q_OBJECT
public:
    struct Shape {
        int columns;
        double ratio;  // a cell's width over its height
    };

    explicit RatioGrid(QWidget* parent = nullptr);

    // The grid takes the cell over.
    void addCell(QWidget* cell);
    const std::vector<QWidget*>& cells() const { return m_cells; }
    int columns() const { return shapeFor(width()).columns; }
    virtual Shape shapeFor(int width) const = 0;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // After the cells were placed for this many columns.
    virtual void placed(int columns) { Q_UNUSED(columns) }

private:
    void placeCells();

    std::vector<QWidget*> m_cells;
};

}  // namespace trovel

#pragma once

#include <QWidget>

#include <vector>

namespace trovel {

// The tenant cards in columns: with one column each card at its own height with 12 pixels below
// it; with more, cards 2.6 times as wide as high with 14 pixels between rows and columns. The
// grid is as high as its cards need and does not scroll itself.
class TenantCardGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr double aspect = 2.6;

    explicit TenantCardGrid(QWidget* parent = nullptr);

    void setColumns(int columns);
    int columns() const { return m_columns; }
    // The cards to show, in order, children of this grid; the others it holds are hidden.
    void setCards(std::vector<QWidget*> cards);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    int m_columns = 1;
    std::vector<QWidget*> m_cards;
};

}  // namespace trovel

#pragma once

#include "features/reports/stock_line_model.h"

#include <QListView>
#include <QRect>
#include <QStyledItemDelegate>

#include <functional>

namespace trovel {

// Paints one stock card: name, SKU and reorder level on the left, the quantity and status pill
// on the right, and under a divider the alert row with its switch.
class StockLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int cardHeight = 118;

    StockLineDelegate(const StockLineModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    // Where the alert switch of the card drawn in rect sits.
    static QRect switchRect(const QRect& rect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const StockLineModel& m_model;
};

// The stock cards as model rows. A click on a card's switch, or Space on the current card, asks
// for its alerts to be turned the other way, unless the switches are disabled.
class StockLineList : public QListView {
    Q_OBJECT
public:
    StockLineList(StockLineModel* model, QWidget* parent);

    // Runs change, which may reset the model, and puts the current card (by its key, or its
    // neighbour when its line has gone) and the scroll position back where they were.
    void keepPlace(const std::function<void()>& change);

Q_SIGNALS:
    void alertToggleRequested(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void askToggle(int row);

    StockLineModel* m_model;
};

}  // namespace trovel

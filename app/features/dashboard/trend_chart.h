#pragma once

#include "features/dashboard/dashboard_overview.h"

#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

namespace trovel {

// The daily sales line: teal, 3 pixels, over an area fading downwards, with grid lines every
// quarter of the axis, value labels at the left and day labels below. Hovering a day shows its
// date, net sales and bills. The texts it paints are its accessible description.
class TrendChart : public QWidget {
    Q_OBJECT
public:
    explicit TrendChart(QWidget* parent = nullptr);

    void setPoints(std::vector<DailySalesPoint> points);
    // The day under the pointer, or none.
    std::optional<int> hovered() const { return m_hovered; }
    void hover(std::optional<int> index);
    // Where a day's point is drawn, in the widget's pixels.
    QPointF pointAt(int index) const;

    // Changes ease in over 150 ms; tests switch that off to see the final drawing at once.
    static void setAnimated(bool animated);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF plotArea() const;
    double shownValue(int index) const;
    void describe();

    std::vector<DailySalesPoint> m_points;
    std::vector<double> m_from;  // the values drawn when the change began
    double m_axisMaximum = 1;
    std::optional<int> m_hovered;
    QVariantAnimation m_animation;
};

}  // namespace trovel

#pragma once

#include "core/theme/app_colors.h"

#include <QTimer>
#include <QWidget>

namespace trovel {

// An indeterminate circular progress indicator; it turns only while it is visible.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int diameter = 36, QColor color = AppColors::primary, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }
    const QColor& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_color;
    int m_angle = 0;
    QTimer m_timer;
};

// A spinner in the middle of the space it is given: a screen that loads.
class CentredSpinner : public QWidget {
    Q_OBJECT
public:
    explicit CentredSpinner(QWidget* parent = nullptr);
};

}  // namespace trovel

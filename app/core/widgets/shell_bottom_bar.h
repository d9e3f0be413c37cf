#pragma once

#include "core/widgets/shell_tab.h"

#include <QWidget>

#include <vector>

namespace trovel {

// The mobile layout's navigation: one destination per tab across the width, 64 high.
class ShellBottomBar : public QWidget {
    Q_OBJECT
public:
    ShellBottomBar(const std::vector<ShellTab>& tabs, int selected, QWidget* parent = nullptr);

Q_SIGNALS:
    void tabSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The bar's soft upward shadow, a strip laid out just above it.
class UpwardShadow : public QWidget {
    Q_OBJECT
public:
    explicit UpwardShadow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace trovel

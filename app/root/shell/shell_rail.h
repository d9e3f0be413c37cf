#pragma once

#include "root/shell/shell_tabs.h"

#include <QWidget>

namespace trovel {

// The tablet layout's navigation: the storefront tile over one destination per tab, scrolling
// when the window is too low for them all.
class ShellRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 88;

    ShellRail(const std::vector<ShellTab>& tabs, int selected, QWidget* parent = nullptr);

Q_SIGNALS:
    void tabSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace trovel

#pragma once

#include "core/widgets/shell_tab.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <vector>

class QStackedWidget;
class QVBoxLayout;

namespace trovel {

class AppServices;

// The console's home: six sections made once and kept in one stack, so that a switch shows a
// section as it was left. From 1100 pixels a sidebar with the account card beside a top bar;
// narrower an app bar and a bottom navigation bar. Shown as the session gate's content and as
// the route the console login replaces itself with.
class PlatformShell : public QWidget {
    Q_OBJECT
public:
    explicit PlatformShell(AppServices& services, QWidget* parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    bool isWide() const { return m_wide; }
    QWidget* section(int index) const;
    // Choosing the selected section again changes nothing.
    void selectSection(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Tab walks the shown screen's own controls before the navigation's.
    bool focusNextPrevChild(bool next) override;

private:
    void placeChrome(int slideFrom = -1);
    QWidget* wideChrome(int slideFrom);
    QWidget* narrowChrome();
    QWidget* topBar();
    QCoro::Task<> logout();

    AppServices& m_services;
    std::vector<ShellTab> m_sections;
    int m_currentIndex = 0;
    bool m_wide;
    QVBoxLayout* m_layout;
    QStackedWidget* m_stack;
    QPointer<QWidget> m_chrome;
};

}  // namespace trovel

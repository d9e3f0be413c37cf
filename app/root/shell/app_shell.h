#pragma once

#include "core/layout/responsive_context.h"
#include "root/shell/shell_tabs.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <map>
#include <set>
#include <vector>

class QBoxLayout;
class QStackedWidget;

namespace trovel {

class AppServices;

// The frame of the shop once a user is logged in: the tabs the user's permissions allow, in a
// sidebar (desktop), a navigation rail (tablet) or a bottom bar (mobile) by the shell's own
// width, over a tab area that builds each tab's screen on its first selection and keeps it.
// Rebuilt whenever the session or the branding changes.
class AppShell : public QWidget {
    Q_OBJECT
public:
    AppShell(AppServices& services, int initialIndex, QWidget* parent = nullptr);

    const std::vector<ShellTab>& tabs() const { return m_tabs; }
    int currentIndex() const { return m_currentIndex; }
    // The selected tab when there is one at currentIndex, else the first.
    int shownIndex() const;
    int pendingCount() const { return m_pendingCount; }
    WidthClass layoutClass() const { return m_layoutClass; }
    // The screen the tab area shows now.
    QWidget* shownScreen() const;

    void onTabSelected(int index);
    // Re-reads the outbox's pending count; a failed read keeps the last count.
    QCoro::Task<> refreshSyncCount();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Tab walks the shown screen's own controls before the navigation's.
    bool focusNextPrevChild(bool next) override;

private:
    void rebuild();
    void placeScreens(int shown);
    void placeChrome(int shown);
    void selectReportsTab();
    QCoro::Task<> openOutbox();
    QCoro::Task<> logout();

    AppServices& m_services;
    int m_currentIndex;
    int m_pendingCount = 0;
    std::set<int> m_visitedIndices;
    std::vector<ShellTab> m_tabs;
    std::map<QString, QPointer<QWidget>> m_screens;  // by tab key
    WidthClass m_layoutClass;
    QBoxLayout* m_layout;
    QStackedWidget* m_tabArea;
    std::vector<QPointer<QWidget>> m_chrome;  // the navigation around the tab area
};

}  // namespace trovel

#pragma once

#include "root/shell/shell_tabs.h"

#include <QWidget>

namespace trovel {

// What the sidebar shows beside the tabs.
struct SidebarContent {
    QString appName;
    QString appTagline;
    QString userName;
    QString avatarLetter;
    QString role;
    int pendingCount = 0;
};

// The desktop layout's navigation, 260 wide: the shop's name, the user, the tabs, the offline
// outbox with its pending count, and logout.
class ShellSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 260;

    ShellSidebar(const std::vector<ShellTab>& tabs, int selected, const SidebarContent& content,
                 QWidget* parent = nullptr);

Q_SIGNALS:
    void tabSelected(int index);
    void outboxRequested();
    void logoutRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header(const SidebarContent& content);
    QWidget* userCard(const SidebarContent& content);
    QWidget* tabList(const std::vector<ShellTab>& tabs, int selected);
    QWidget* outboxEntry(int pendingCount);
    QWidget* logoutEntry();
};

}  // namespace trovel

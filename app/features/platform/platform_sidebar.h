#pragma once

#include "core/widgets/shell_tab.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace trovel {

// The wide layout's navigation, 260 wide and white: the console's emblem and title, the
// signed-in administrator with the logout button, and the six sections.
class PlatformSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 260;

    // slideFrom: the section selected before, whose highlight slides over to the new one.
    PlatformSidebar(const std::vector<ShellTab>& sections, int selected, int slideFrom, const QString& adminName,
                    QWidget* parent = nullptr);

Q_SIGNALS:
    void sectionSelected(int index);
    void logoutRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header();
    QWidget* accountCard(const QString& adminName);
};

// The name the console shows for its administrator: the display name, "Admin" without one.
QString shownAdminName(const std::optional<QString>& displayName);
// The first character of the shown name in upper case, "A" when the name is empty.
QString adminAvatarLetter(const QString& shownName);

}  // namespace trovel

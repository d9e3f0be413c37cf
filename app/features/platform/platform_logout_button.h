#pragma once

#include <QToolButton>

namespace trovel {

// The console's logout control: an icon button with the tooltip "Log out".
class PlatformLogoutButton : public QToolButton {
    Q_OBJECT
public:
    explicit PlatformLogoutButton(QWidget* parent = nullptr);
};

}  // namespace trovel

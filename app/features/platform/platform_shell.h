#pragma once

#include "core/widgets/interim_screen.h"

namespace trovel {

class AppServices;

class PlatformShell : public InterimScreen {
    Q_OBJECT
public:
    explicit PlatformShell(AppServices&, QWidget* parent = nullptr) : InterimScreen(QStringLiteral("Platform Console"), parent) {}
};

}  // namespace trovel

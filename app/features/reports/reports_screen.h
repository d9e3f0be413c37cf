#pragma once

#include "core/widgets/interim_screen.h"

namespace trovel {

class AppServices;

class ReportsScreen : public InterimScreen {
    Q_OBJECT
public:
    explicit ReportsScreen(AppServices&, QWidget* parent = nullptr) : InterimScreen(QStringLiteral("Reports"), parent) {}
};

}  // namespace trovel

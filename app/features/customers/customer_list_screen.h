#pragma once

#include "core/widgets/interim_screen.h"

namespace trovel {

class AppServices;

class CustomerListScreen : public InterimScreen {
    Q_OBJECT
public:
    explicit CustomerListScreen(AppServices&, QWidget* parent = nullptr) : InterimScreen(QStringLiteral("Customer Directory"), parent) {}
};

}  // namespace trovel

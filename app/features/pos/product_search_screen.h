#pragma once

#include "core/widgets/interim_screen.h"

namespace trovel {

class AppServices;

class ProductSearchScreen : public InterimScreen {
    Q_OBJECT
public:
    explicit ProductSearchScreen(AppServices&, QWidget* parent = nullptr) : InterimScreen(QStringLiteral("Counter"), parent) {}
};

}  // namespace trovel

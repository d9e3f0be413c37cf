#pragma once

#include "core/widgets/interim_screen.h"

namespace trovel {

class AppServices;

class SupplierListScreen : public InterimScreen {
    Q_OBJECT
public:
    explicit SupplierListScreen(AppServices&, QWidget* parent = nullptr) : InterimScreen(QStringLiteral("Suppliers"), parent) {}
};

}  // namespace trovel

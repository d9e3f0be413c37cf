#pragma once

#include "core/widgets/interim_screen.h"

#include <functional>

namespace trovel {

class AppServices;

// The shell hands it the action that opens the Counter and, for users who may see reports, the
// one that opens Reports. Its other tiles open the outbox, device pairing and management,
// invoice history, sales returns, the cash drawer and the financial years, each for the users
// whose permissions allow it.
class HomeDashboardScreen : public InterimScreen {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    HomeDashboardScreen(AppServices& services, Action onOpenCounter, Action onOpenReports,
                        QWidget* parent = nullptr);
};

}  // namespace trovel

#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/latest_load.h"
#include "core/widgets/rows_in_place.h"
#include "features/platform/platform_billing_records.h"
#include "features/platform/platform_requests.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

class QStackedWidget;

namespace trovel {

class AppServices;
class ConsoleLoadFailure;

// The console's Plans section: the plan catalogue as cards, a plan added or edited in a form,
// and a plan switched active or inactive from its card, which shows the new state only once the
// list has been read again. A plan create that fails is kept with its key: "Add Plan" opens
// refilled with it, and an unchanged answer goes out under the same key.
class SubscriptionPlansScreen : public QWidget {
    Q_OBJECT
public:
    explicit SubscriptionPlansScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    QCoro::Task<> load();

private:
    QCoro::Task<> addPlan();
    QCoro::Task<> editPlan(SubscriptionPlan plan);
    QCoro::Task<> setActive(SubscriptionPlan plan, bool active);
    QWidget* makeCard(const SubscriptionPlan& plan);
    void applyState();

    AppServices& m_services;
    PendingWrite<NewPlan> m_create;
    LatestLoad m_load;
    std::vector<SubscriptionPlan> m_plans;
    QStackedWidget* m_pages;
    ConsoleLoadFailure* m_failure;
    QWidget* m_rowsHolder;
    RowsInPlace<SubscriptionPlan> m_rows;
};

}  // namespace trovel

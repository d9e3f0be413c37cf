#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/load_view.h"
#include "core/widgets/rows_in_place.h"
#include "features/platform/platform_billing_records.h"
#include "features/platform/platform_requests.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

namespace trovel {

class AppServices;

// The console's Plans section: the plan catalogue as cards, a plan added or edited in a form,
// and a plan switched active or inactive from its card, which shows the new state only once the
// list has been read again. A plan create that fails is kept with its key: "Add Plan" opens
// refilled with it, and an unchanged answer goes out under the same key.
class SubscriptionPlansScreen : public QWidget {
    Q_OBJECT
public:
    explicit SubscriptionPlansScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_view->isLoading(); }
    QCoro::Task<> load();

private:
    QCoro::Task<> addPlan();
    QCoro::Task<> editPlan(SubscriptionPlan plan);
    QCoro::Task<> setActive(SubscriptionPlan plan, bool active);
    QWidget* makeCard(const SubscriptionPlan& plan);

    AppServices& m_services;
    PendingWrite<NewPlan> m_create;
    std::vector<SubscriptionPlan> m_plans;
    LoadView* m_view;
    QWidget* m_rowsHolder;
    RowsInPlace<SubscriptionPlan> m_rows;
};

}  // namespace trovel

#pragma once

#include "core/session/pending_writes.h"
#include "core/widgets/rows_in_place.h"
#include "shared/catalogue/tax_profile_detail.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace trovel {

class ApiClient;
class AppServices;
class LoadView;

// The shop's GST tax profiles, active and inactive, in the server's order. A row's switch
// changes the profile's active flag at once; a tap or the add button opens the profile form,
// and a save reloads the list.
class TaxProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit TaxProfileScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const;
    const std::vector<TaxProfileDetail>& profiles() const { return m_profiles; }

private:
    QCoro::Task<> load();
    QCoro::Task<> openForm(std::optional<TaxProfileDetail> existing);
    QCoro::Task<> toggleActive(TaxProfileDetail profile);

    ApiClient& m_api;
    PendingWrites& m_pendingWrites;
    PendingWrite<TaxProfileDetail> m_create;
    std::vector<TaxProfileDetail> m_profiles;

    LoadView* m_view;
    QWidget* m_rowHolder;
    RowsInPlace<TaxProfileDetail> m_rows;
};

}  // namespace trovel

#pragma once

#include "core/session/pending_writes.h"
#include "features/products/tax_profile_detail.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QStackedWidget;
class QVBoxLayout;

namespace trovel {

class ApiClient;
class AppServices;
class RoseBox;

// The shop's GST tax profiles, active and inactive, in the server's order. A row's switch
// changes the profile's active flag at once; a tap or the add button opens the profile form,
// and a save reloads the list.
class TaxProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit TaxProfileScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::vector<TaxProfileDetail>& profiles() const { return m_profiles; }

private:
    // The pages of the screen's stack, in the order they are added.
    enum Page { loadingPage, errorPage, emptyPage, rowsPage };

    QCoro::Task<> load();
    QCoro::Task<> openForm(std::optional<TaxProfileDetail> existing);
    QCoro::Task<> toggleActive(TaxProfileDetail profile);
    void applyState();

    ApiClient& m_api;
    PendingWrite<TaxProfileDetail> m_create;
    std::vector<TaxProfileDetail> m_profiles;
    bool m_loading = true;
    std::optional<QString> m_errorText;

    QStackedWidget* m_body;
    RoseBox* m_errorBox;
    QVBoxLayout* m_rows;
};

}  // namespace trovel

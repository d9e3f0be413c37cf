#pragma once

#include "core/async/latest_request.h"
#include "features/products/location_detail.h"
#include "features/products/location_form.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace trovel {

class AppServices;

// "Locations & Warehouses": every stock location, active or not, with add, edit and an active
// switch that acts at once without asking. A failed load shows its message; the list is read
// again after the next save, or when the screen is opened anew.
class LocationScreen : public QWidget {
    Q_OBJECT
public:
    explicit LocationScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::vector<LocationDetail>& locations() const { return m_locations; }

private:
    QCoro::Task<> load();
    QCoro::Task<> openForm(std::optional<LocationDetail> existing);
    QCoro::Task<> toggleActive(LocationDetail location);
    void applyState();
    void rebuildRows();

    AppServices& m_services;
    PendingWrite<LocationForm::CreateDraft> m_create;
    std::vector<LocationDetail> m_locations;
    bool m_loading = true;
    std::optional<QString> m_errorText;
    LatestRequest m_latestLoad;

    QStackedWidget* m_pages;
    QLabel* m_error;
    QWidget* m_rowsHolder;
    QVBoxLayout* m_rows;
};

}  // namespace trovel

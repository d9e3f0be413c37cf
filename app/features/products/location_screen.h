#pragma once

#include "core/ui/latest_load.h"
#include "core/widgets/rows_in_place.h"
#include "features/products/location_detail.h"
#include "features/products/location_form.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QStackedWidget;

namespace trovel {

class AppServices;
class ErrorBox;

// "Locations & Warehouses": every stock location, active or not, with add, edit and an active
// switch that acts at once without asking. A failed load, an unreadable reply included, shows
// its message with "Retry"; the list is read again after the next save as well.
class LocationScreen : public QWidget {
    Q_OBJECT
public:
    explicit LocationScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    const std::vector<LocationDetail>& locations() const { return m_locations; }

private:
    QCoro::Task<> load();
    QCoro::Task<> openForm(std::optional<LocationDetail> existing);
    QCoro::Task<> toggleActive(LocationDetail location);
    void applyState();

    AppServices& m_services;
    PendingWrite<LocationForm::CreateDraft> m_create;
    std::vector<LocationDetail> m_locations;
    LatestLoad m_load{this, [this] { applyState(); }};

    QStackedWidget* m_pages;
    ErrorBox* m_error;
    QWidget* m_rowsHolder;
    RowsInPlace<LocationDetail> m_rows;
};

}  // namespace trovel

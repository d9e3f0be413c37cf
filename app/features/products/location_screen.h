#pragma once

#include "core/widgets/rows_in_place.h"
#include "features/products/location_detail.h"
#include "features/products/location_form.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace trovel {

class AppServices;
class LoadView;

// "Locations & Warehouses": every stock location, active or not, with add, edit and an active
// switch that acts at once without asking. A failed load, an unreadable reply included, shows
// its message with "Retry"; the list is read again after the next save as well.
class LocationScreen : public QWidget {
    Q_OBJECT
public:
    explicit LocationScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const;
    const std::vector<LocationDetail>& locations() const { return m_locations; }

private:
    QCoro::Task<> load();
    QCoro::Task<> openForm(std::optional<LocationDetail> existing);
    QCoro::Task<> toggleActive(LocationDetail location);

    AppServices& m_services;
    PendingWrite<LocationDraft> m_create;
    std::vector<LocationDetail> m_locations;

    LoadView* m_view;
    QWidget* m_rowsHolder;
    RowsInPlace<LocationDetail> m_rows;
};

}  // namespace trovel

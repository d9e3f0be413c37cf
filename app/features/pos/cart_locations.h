#pragma once

#include "shared/locations/location_info.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;

namespace trovel {

class ApiClient;
class LocalDatabase;

// The sale's fulfilment location: the shop's location list (from the server, or from the list
// cached on this computer when the server cannot be reached) and the cashier's choice of one.
// The chooser shows only when there is a choice to make; a single location is chosen at once.
class CartLocations : public QWidget {
    Q_OBJECT
public:
    CartLocations(ApiClient& api, LocalDatabase& database, QWidget* parent = nullptr);

    const std::vector<LocationInfo>& locations() const { return m_locations; }
    const std::optional<QString>& selected() const { return m_selected; }
    // Why no list could be had.
    const std::optional<QString>& loadError() const { return m_loadError; }
    void setEditable(bool editable);

    QCoro::Task<> load();

Q_SIGNALS:
    // A list loaded or a location was chosen.
    void changed();
    void loadFailed();

private:
    void apply(std::vector<LocationInfo> locations);
    void showSelected();

    ApiClient& m_api;
    LocalDatabase& m_database;
    std::vector<LocationInfo> m_locations;
    std::optional<QString> m_selected;
    std::optional<QString> m_loadError;
    QComboBox* m_chooser;
};

}  // namespace trovel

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
class LoadView;
class LocalDatabase;

// The sale's fulfilment location: the shop's location list (from the server, or from the list
// cached on this computer when the server cannot be reached) and the cashier's choice of one.
// The chooser shows only when there is a choice to make; a single location is chosen at once.
// A list that could not be had says why, with "Retry" where a retry may help.
class CartLocations : public QWidget {
    Q_OBJECT
public:
    CartLocations(ApiClient& api, LocalDatabase& database, QWidget* parent = nullptr);

    const std::vector<LocationInfo>& locations() const { return m_locations; }
    const std::optional<QString>& selected() const { return m_selected; }
    // Why no list could be had.
    const std::optional<QString>& loadError() const;
    void setEditable(bool editable);

    QCoro::Task<> load();

Q_SIGNALS:
    // A list loaded or a location was chosen.
    void changed();
    // A load failed, or a later one ended the failure that stood (before); loadError() says which.
    void failureChanged(const std::optional<QString>& before);

private:
    // The server's list, written to the cache; the cached list when the server cannot be reached.
    QCoro::Task<std::vector<LocationInfo>> fetch();
    void apply(std::vector<LocationInfo> locations);
    void showSelected();
    void shown();

    ApiClient& m_api;
    LocalDatabase& m_database;
    std::vector<LocationInfo> m_locations;
    std::optional<QString> m_selected;
    std::optional<QString> m_shownFailure;
    bool m_failedBefore = false;
    QComboBox* m_chooser;
    LoadView* m_view;
};

}  // namespace trovel

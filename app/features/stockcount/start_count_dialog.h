#pragma once

#include "core/ui/app_dialog.h"
#include "core/ui/latest_load.h"
#include "shared/locations/location_info.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace trovel {

class ApiClient;
class DropDown;

// What the start dialog answers: the location to count and the count mode.
struct StartCountResult {
    QString locationId;
    QString countMode;  // "CYCLE" or "FULL"

    bool operator==(const StartCountResult&) const = default;
};

// "Start Stock Count": one stock location and a count mode. It loads the locations as it opens
// and chooses the only one when there is exactly one; a kept draft chooses its own again.
// "Start" stays disabled until a location is chosen; a failed location load offers Retry. It
// calls no server beyond the locations.
class StartCountDialog : public AppDialog {
    Q_OBJECT
public:
    StartCountDialog(QWidget* parent, ApiClient& api, std::optional<StartCountResult> refill);

    bool isLoading() const { return m_load.isLoading(); }
    StartCountResult answer() const;

private:
    QCoro::Task<> loadLocations();
    void offer(std::vector<LocationInfo> locations);
    void showState();

    ApiClient& m_api;
    std::optional<StartCountResult> m_refill;
    std::vector<LocationInfo> m_locations;
    LatestLoad m_load{this, [this] { showState(); }};

    QStackedWidget* m_pages;
    QLabel* m_errorText;
    QPushButton* m_retry;
    DropDown* m_location;
    DropDown* m_mode;
    QPushButton* m_start;
};

// Opens the dialog; none when it is cancelled or dismissed.
QCoro::Task<std::optional<StartCountResult>> askStartCount(QWidget* parent, ApiClient& api,
                                                           std::optional<StartCountResult> refill);

}  // namespace trovel

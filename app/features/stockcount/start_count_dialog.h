#pragma once

#include "core/ui/draft_dialog.h"
#include "shared/locations/location_info.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;
class DropDown;
class LoadView;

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
class StartCountDialog : public DraftDialog<StartCountResult> {
    Q_OBJECT
public:
    using Result = StartCountResult;

    // Refilled with kept, the start of a sending that failed.
    StartCountDialog(QWidget* parent, ApiClient& api, std::optional<StartCountResult> kept);

    bool isLoading() const;
    Result answer() const;

protected:
    QString check() override { return {}; }

private:
    QCoro::Task<> loadLocations();
    void offer(std::vector<LocationInfo> locations);
    void showStartAllowed();

    ApiClient& m_api;
    std::vector<LocationInfo> m_locations;
    LoadView* m_view;
    DropDown* m_location;
    DropDown* m_mode;
};

}  // namespace trovel

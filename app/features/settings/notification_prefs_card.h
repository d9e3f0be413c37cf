#pragma once

#include "core/ui/write_step.h"
#include "core/widgets/section_card.h"
#include "shared/store/notification_prefs.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace trovel {

class AppServices;
class BusyButton;
class SwitchButton;

// The notification switches of the store settings, saved on their own; its screen loads them.
// Nothing is sent until its save button is pressed, and the switches stay disabled while the
// save runs, until the stored switches are back.
class NotificationPrefsCard : public SectionCard {
    Q_OBJECT
public:
    // reload reads the switches again, for a save whose reply could not be read.
    NotificationPrefsCard(AppServices& services, Reload reload, QWidget* parent = nullptr);

    void showPrefs(NotificationPrefs prefs);

private:
    QCoro::Task<> save();
    void showSwitches();
    void showSaving();

    AppServices& m_services;
    Reload m_reload;
    std::optional<NotificationPrefs> m_prefs;
    bool m_saving = false;

    std::vector<SwitchButton*> m_switches;  // in the order of the record
    BusyButton* m_save;
};

}  // namespace trovel

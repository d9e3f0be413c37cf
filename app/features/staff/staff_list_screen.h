#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/latest_load.h"
#include "features/staff/staff_form_dialog.h"
#include "features/staff/staff_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;

namespace trovel {

class AppServices;
class FloatingActionButton;
class SearchField;
class SearchResultsPanel;

// The shop's staff directory, "Staff": a search by username or name (at once on opening, then
// 300 ms after the last change), one row per account opening its detail, and "Add Staff". Only
// the latest search is shown. It checks no permission: its tile does, and the server.
class StaffListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit StaffListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_search.isLoading(); }
    const std::vector<StaffSummary>& staff() const { return m_staff; }

private:
    QCoro::Task<> search(QString query);
    QCoro::Task<> addStaff();
    QCoro::Task<> openStaff(QString id);
    void applyState();
    void rebuildRows();

    AppServices& m_services;
    std::vector<StaffSummary> m_staff;
    LatestLoad m_search;
    // Held while a create is sent, so "Add Staff" cannot send a second one meanwhile.
    PendingWrite<StaffFormResult> m_create;

    QTimer* m_delay;
    SearchField* m_field;
    SearchResultsPanel* m_results;
    FloatingActionButton* m_add;
};

}  // namespace trovel

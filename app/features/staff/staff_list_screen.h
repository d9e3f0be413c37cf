#pragma once

#include "core/session/pending_writes.h"
#include "core/widgets/searched_list.h"
#include "features/staff/staff_form_dialog.h"
#include "features/staff/staff_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

namespace trovel {

class AppServices;
class FloatingActionButton;
class SearchField;

// The shop's staff directory, "Staff": a search by username or name (at once on opening, then
// 300 ms after the last change), one row per account opening its detail, and "Add Staff". Only
// the latest search is shown. It checks no permission: its tile does, and the server.
class StaffListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDelayMs = 300;

    explicit StaffListScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_list->isLoading(); }
    const std::vector<StaffSummary>& staff() const { return m_list->records(); }

private:
    QCoro::Task<std::vector<StaffSummary>> fetchStaff(QString query);
    QWidget* makeRow(const StaffSummary& staff, QWidget* parent);
    QCoro::Task<> addStaff();
    QCoro::Task<> openStaff(QString id);

    AppServices& m_services;
    // The create kept until the server takes it: held while it is sent, so "Add Staff" cannot
    // send a second one meanwhile, and refilling the next form after a failure.
    PendingWrite<StaffFormResult> m_create;

    SearchField* m_field;
    SearchedList<StaffSummary>* m_list;
    FloatingActionButton* m_add;
};

}  // namespace trovel

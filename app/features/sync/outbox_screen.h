#pragma once

#include "core/json/json.h"
#include "core/ui/load_view.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <vector>

class QToolButton;
class QVBoxLayout;

namespace trovel {

class AppServices;
class LocalDatabase;
class Spinner;
class SyncService;

// Every sale queued in the outbox with its status, newest first; "Sync now" sends the pending
// ones, and "Retry" puts a rejected one back in the queue and sends at once. F5 and the refresh
// button read the outbox again.
class OutboxScreen : public QWidget {
    Q_OBJECT
public:
    explicit OutboxScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_view->isLoading(); }
    bool isSyncing() const { return m_syncRuns > 0; }

    QCoro::Task<> refresh();
    // Reports the outcome in a message bar; a failure that is not an ApiError reaches the caller
    // once the outbox is shown afresh and the syncing state has ended.
    QCoro::Task<> syncNow();
    QCoro::Task<> retry(QString clientTransactionId);

private:
    class SyncingScope;

    void showEntries();
    void showSyncing();

    SyncService& m_sync;
    LocalDatabase& m_database;
    std::vector<Json> m_entries;
    int m_syncRuns = 0;  // runs of this screen under way; a Retry during "Sync now" adds one

    QToolButton* m_syncButton;
    Spinner* m_syncSpinner;
    LoadView* m_view;
    QVBoxLayout* m_page;  // the header card and the list of what was read
    QWidget* m_shown = nullptr;  // the entries read last, while there are some
};

}  // namespace trovel

#pragma once

#include "core/session/pending_writes.h"
#include "features/products/master_data_name_dialog.h"
#include "shared/catalogue/master_data_detail.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace trovel {

class ApiClient;
class AppServices;
class MasterDataTab;

// The categories and brands the product form offers, active and inactive, in two tabs. Entries
// are added and renamed through one name dialog, deactivated after a confirmation and
// reactivated at once; every change reloads both lists, and a failed change shows in a
// message bar. Both lists are one load: its failure shows in both tabs.
class MasterDataScreen : public QWidget {
    Q_OBJECT
public:
    explicit MasterDataScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const;

private:
    enum class EntryKind { category, brand };

    QCoro::Task<> load();
    QCoro::Task<> add();
    QCoro::Task<> edit(EntryKind kind, MasterDataDetail entry);
    QCoro::Task<> toggleActive(EntryKind kind, MasterDataDetail entry);
    EntryKind currentKind() const;
    // The kept create of kind, or the kept update of the entry of entryId.
    PendingWrite<NameAnswer> pendingOf(EntryKind kind, const std::optional<QString>& entryId = std::nullopt) const;

    ApiClient& m_api;
    PendingWrites& m_pendingWrites;

    QTabBar* m_tabs;
    QPushButton* m_add;
    QStackedWidget* m_pages;
    MasterDataTab* m_categoryTab;
    MasterDataTab* m_brandTab;
};

}  // namespace trovel

#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/latest_load.h"
#include "shared/catalogue/master_data_detail.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <source_location>
#include <vector>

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
// message bar.
class MasterDataScreen : public QWidget {
    Q_OBJECT
public:
    explicit MasterDataScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    const std::optional<QString>& errorText() const { return m_load.errorText(); }

private:
    enum class EntryKind { category, brand };
    // What a create sends; an unchanged repeat of a failed create keeps its Idempotency-Key.
    struct CreateDraft {
        EntryKind kind;
        QString name;
        std::optional<QString> localName;
        bool operator==(const CreateDraft&) const = default;
    };

    QCoro::Task<> load();
    QCoro::Task<> add();
    QCoro::Task<> edit(EntryKind kind, MasterDataDetail entry);
    QCoro::Task<> toggleActive(EntryKind kind, MasterDataDetail entry);
    // Applies a change with applyChange, reloading both lists once the server took it; where
    // names the action that sent it.
    QCoro::Task<bool> change(QCoro::Task<> request, std::source_location where = std::source_location::current());
    void applyState();
    EntryKind currentKind() const;
    PendingWrite<CreateDraft> createOf(EntryKind kind) const;

    ApiClient& m_api;
    PendingWrites& m_pendingWrites;
    std::vector<CategoryDetail> m_categories;
    std::vector<BrandDetail> m_brands;
    LatestLoad m_load{this, [this] { applyState(); }};

    QTabBar* m_tabs;
    QPushButton* m_add;
    QStackedWidget* m_pages;
    MasterDataTab* m_categoryTab;
    MasterDataTab* m_brandTab;
};

}  // namespace trovel

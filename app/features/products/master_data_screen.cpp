#include "features/products/master_data_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/apply_change.h"
#include "core/ui/ask_pending.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/dialogs.h"
#include "core/ui/form_dialog.h"
#include "core/ui/navigator.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/screen_title_bar.h"
#include "features/products/master_data_name_dialog.h"
#include "features/products/master_data_tab.h"
#include "shared/catalogue/product_admin_api.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace trovel {

MasterDataScreen::MasterDataScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_api(services.apiClient()), m_pendingWrites(services.authSession().pendingWrites())
{
    AppTheme::fillBackground(this);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("master_data_tabs"));
    m_tabs->addTab(QStringLiteral("Categories"));
    m_tabs->addTab(QStringLiteral("Brands"));
    m_tabs->setExpanding(true);

    m_categoryTab = new MasterDataTab(QStringLiteral("No categories yet"), QStringLiteral("master_data_categories"), this);
    m_brandTab = new MasterDataTab(QStringLiteral("No brands yet"), QStringLiteral("master_data_brands"), this);
    connect(m_categoryTab, &MasterDataTab::editRequested, this,
            [this](const MasterDataDetail& entry) { detach(edit(EntryKind::category, entry)); });
    connect(m_categoryTab, &MasterDataTab::toggleRequested, this,
            [this](const MasterDataDetail& entry) { detach(toggleActive(EntryKind::category, entry)); });
    connect(m_brandTab, &MasterDataTab::editRequested, this,
            [this](const MasterDataDetail& entry) { detach(edit(EntryKind::brand, entry)); });
    connect(m_brandTab, &MasterDataTab::toggleRequested, this,
            [this](const MasterDataDetail& entry) { detach(toggleActive(EntryKind::brand, entry)); });
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_categoryTab);
    m_pages->addWidget(m_brandTab);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    for (MasterDataTab* tab : {m_categoryTab, m_brandTab})
        connect(tab, &MasterDataTab::retryRequested, this, [this] { detach(load()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("Categories & Brands"), this));
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages, 1);

    m_add = FloatingActionButton::iconOnly(QStringLiteral("add"), QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("master_data_add_fab"));
    connect(m_add, &QPushButton::clicked, this, [this] { detach(add()); });
    // Disabled while the create of the tab in view is under way.
    const auto showAdd = [this] { m_add->setEnabled(!createOf(currentKind()).inFlight()); };
    connect(&m_pendingWrites, &PendingWrites::changed, this, showAdd);
    connect(m_tabs, &QTabBar::currentChanged, this, showAdd);

    applyState();
    detach(load());
}

namespace {

struct MasterDataLists {
    std::vector<CategoryDetail> categories;
    std::vector<BrandDetail> brands;
};

// The brands are asked for only once the categories arrived.
QCoro::Task<MasterDataLists> fetchLists(ProductAdminApi api)
{
    MasterDataLists lists;
    lists.categories = co_await api.listAllCategories();
    lists.brands = co_await api.listAllBrands();
    co_return lists;
}

}  // namespace

QCoro::Task<> MasterDataScreen::load()
{
    co_await m_load.load(fetchLists(ProductAdminApi(m_api)), [this](MasterDataLists lists) {
        m_categories = std::move(lists.categories);
        m_brands = std::move(lists.brands);
    });
}

QCoro::Task<bool> MasterDataScreen::change(QCoro::Task<> request, std::source_location where)
{
    co_return co_await applyChange(this, std::move(request), [this] { return load(); }, QString(), where);
}

MasterDataScreen::EntryKind MasterDataScreen::currentKind() const
{
    return m_tabs->currentIndex() == 0 ? EntryKind::category : EntryKind::brand;
}

PendingWrite<MasterDataScreen::CreateDraft> MasterDataScreen::createOf(EntryKind kind) const
{
    return m_pendingWrites.entry<CreateDraft>(
        kind == EntryKind::category ? QStringLiteral("category create") : QStringLiteral("brand create"));
}

QCoro::Task<> MasterDataScreen::add()
{
    // The tab in view when the button is pressed decides what is added.
    const EntryKind kind = currentKind();
    PendingWrite<CreateDraft> pending = createOf(kind);
    const auto ask = [this, kind](std::optional<CreateDraft> kept) -> QCoro::Task<std::optional<CreateDraft>> {
        const std::optional<QString> name = kept ? std::optional(kept->name) : std::nullopt;
        const std::optional<QString> localName = kept ? kept->localName : std::nullopt;
        auto* dialog = kind == EntryKind::category
                           ? new MasterDataNameDialog(this, QStringLiteral("category_name_field"),
                                                      QStringLiteral("Add Category"), name, localName)
                           : new MasterDataNameDialog(this, QStringLiteral("brand_name_field"),
                                                      QStringLiteral("Add Brand"), name, localName);
        const std::optional<NameAnswer> answer = co_await askForm(dialog);
        if (!answer)
            co_return std::nullopt;
        co_return CreateDraft{kind, answer->name, answer->localName};
    };
    const std::optional<CreateDraft> draft = co_await askPending(this, pending, ask);
    if (!draft)
        co_return;
    std::optional<PendingSend> sending = pending.send(*draft);
    if (!sending)
        co_return;
    ProductAdminApi api(m_api);
    auto create = [](ProductAdminApi api, CreateDraft draft, QString key) -> QCoro::Task<> {
        if (draft.kind == EntryKind::category)
            co_await api.createCategory(draft.name, draft.localName, key);
        else
            co_await api.createBrand(draft.name, draft.localName, key);
    };
    const bool created = co_await change(create(api, *draft, sending->key()));
    if (created)
        sending->succeeded();
}

QCoro::Task<> MasterDataScreen::edit(EntryKind kind, MasterDataDetail entry)
{
    QPointer<MasterDataScreen> self(this);
    auto* dialog = kind == EntryKind::category
                       ? new MasterDataNameDialog(this, QStringLiteral("category_edit_name_field"),
                                                  QStringLiteral("Edit Category"), entry.name, entry.localName)
                       : new MasterDataNameDialog(this, QStringLiteral("brand_edit_name_field"),
                                                  QStringLiteral("Edit Brand"), entry.name, entry.localName);
    const std::optional<NameAnswer> answer = co_await askForm(dialog);
    if (!answer || !Navigator::stillOpen(self))
        co_return;
    ProductAdminApi api(m_api);
    QCoro::Task<> update = kind == EntryKind::category ? api.updateCategory(entry.id, answer->name, answer->localName)
                                                       : api.updateBrand(entry.id, answer->name, answer->localName);
    co_await change(std::move(update));
}

QCoro::Task<> MasterDataScreen::toggleActive(EntryKind kind, MasterDataDetail entry)
{
    QPointer<MasterDataScreen> self(this);
    if (entry.active) {
        const bool yes = co_await confirm(
            this, QStringLiteral("Deactivate?"),
            entry.name + QStringLiteral(" will no longer appear when creating or editing products."),
            QStringLiteral("Deactivate"), AppColors::error, QStringLiteral("Cancel"),
            QStringLiteral("master_data_deactivate_confirm"), QStringLiteral("warning"));
        if (!yes || !Navigator::stillOpen(self))
            co_return;
    }
    ProductAdminApi api(m_api);
    QCoro::Task<> setActive = kind == EntryKind::category ? api.setCategoryActive(entry.id, !entry.active)
                                                          : api.setBrandActive(entry.id, !entry.active);
    co_await change(std::move(setActive));
}

void MasterDataScreen::applyState()
{
    m_categoryTab->showEntries(m_load, m_categories);
    m_brandTab->showEntries(m_load, m_brands);
}

}  // namespace trovel

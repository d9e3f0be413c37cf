/*
 * Manages categories and brands side by side, with one set of coroutines serving both through
 * EntryKind. load() fetches the two lists together and settles the view of each tab with its part.
 * add(), edit() and toggleActive() make a change and pass load() on as the reload step. Name
 * drafts are held in the session's pending writes, keyed by kind and, for a rename, by entry id;
 * the add button follows the same records. The tab order matters: index 0 means categories for the
 * tab bar, the stacked pages and currentKind().
 */
#include "features/products/master_data_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/dialogs.h"
#include "core/ui/form_dialog.h"
#include "core/ui/load_view.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/screen_title_bar.h"
#include "features/products/master_data_tab.h"
#include "shared/catalogue/product_admin_api.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <vector>

namespace trovel {

namespace {

// Both element types are names for MasterDataDetail, since showEntries() takes either vector as it
// is.
struct MasterDataLists {
    std::vector<CategoryDetail> categories;
    std::vector<BrandDetail> brands;
};

// The brands are asked for only once the categories arrived.
QCoro::Task<MasterDataLists> fetchLists(ProductAdminApi api)
{
    // api is a by-value parameter, so it stays alive in the coroutine frame across both awaits
    // although load() passes a temporary. If either call throws, neither list is returned.
    MasterDataLists lists;
    lists.categories = co_await api.listAllCategories();
    lists.brands = co_await api.listAllBrands();
    co_return lists;
}

// One part of the load's outcome, for the view of one tab: both tabs show the load's failure.
template <class T>
QCoro::Task<T> partOf(std::optional<T> value, std::exception_ptr failure)
{
    // The exception does not leave the call itself but is kept in the task and comes out where the
    // task is awaited. value must be set whenever failure is null, since it is then dereferenced.
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*value);
}

}  // namespace

MasterDataScreen::MasterDataScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), m_api(services.apiClient()), m_pendingWrites(services.authSession().pendingWrites())
{
    AppTheme::fillBackground(this);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("master_data_tabs"));
    m_tabs->addTab(QStringLiteral("Categories"));
    m_tabs->addTab(QStringLiteral("Brands"));
    m_tabs->setExpanding(true);

    m_categoryTab =
        new MasterDataTab(this, QStringLiteral("No categories yet"), QStringLiteral("master_data_categories"), this);
    m_brandTab = new MasterDataTab(this, QStringLiteral("No brands yet"), QStringLiteral("master_data_brands"), this);
    // The two tabs emit the same signals, so the kind is fixed here, by the tab the signal comes
    // from.
    connect(m_categoryTab, &MasterDataTab::editRequested, this,
            [this](const MasterDataDetail& entry) { detach(edit(EntryKind::category, entry)); });
    connect(m_categoryTab, &MasterDataTab::toggleRequested, this,
            [this](const MasterDataDetail& entry) { detach(toggleActive(EntryKind::category, entry)); });
    connect(m_brandTab, &MasterDataTab::editRequested, this,
            [this](const MasterDataDetail& entry) { detach(edit(EntryKind::brand, entry)); });
    connect(m_brandTab, &MasterDataTab::toggleRequested, this,
            [this](const MasterDataDetail& entry) { detach(toggleActive(EntryKind::brand, entry)); });
    m_pages = new QStackedWidget(this);
    // Pages go in the same order as the tabs, because currentChanged passes the tab's index
    // straight to setCurrentIndex().
    m_pages->addWidget(m_categoryTab);
    m_pages->addWidget(m_brandTab);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    for (MasterDataTab* tab : {m_categoryTab, m_brandTab})
        tab->view()->onRetry([this] { return load(); });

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
    const auto showAdd = [this] { m_add->setEnabled(!pendingOf(currentKind()).inFlight()); };
    // Both events can change the answer: a create starting or ending, and a switch to the tab of
    // the other kind, whose create may be idle. Passing this as context ends the first connection
    // with the screen, while m_pendingWrites comes from the session.
    connect(&m_pendingWrites, &PendingWrites::changed, this, showAdd);
    connect(m_tabs, &QTabBar::currentChanged, this, showAdd);

    detach(load());
}

bool MasterDataScreen::isLoading() const
{
    // The views begin together but settle one after the other, so either one still loading counts.
    return m_categoryTab->view()->isLoading() || m_brandTab->view()->isLoading();
}

QCoro::Task<> MasterDataScreen::load()
{
    const QPointer<MasterDataScreen> self(this);
    LoadView* categories = m_categoryTab->view();
    LoadView* brands = m_brandTab->view();
    const quint64 categoryRequest = categories->begin();
    const quint64 brandRequest = brands->begin();
    std::optional<MasterDataLists> lists;
    // co_await is not allowed inside a catch block, so the exception is stored here and passed to
    // the views after it.
    std::exception_ptr failure;
    try {
        lists = co_await fetchLists(ProductAdminApi(m_api));
    } catch (...) {
        failure = std::current_exception();
    }
    // The views are children of the screen and are gone with it, so nothing below may run once
    // self is null.
    if (!self)
        co_return;
    // A failure that is no refusal or unreadable reply shows in both tabs, and is thrown on once.
    std::exception_ptr unexpected;
    try {
        co_await categories->settle(categoryRequest,
                                    partOf(lists ? std::optional(lists->categories) : std::nullopt, failure),
                                    [this](std::vector<CategoryDetail> found) { m_categoryTab->showEntries(found); });
    } catch (...) {
        unexpected = std::current_exception();
    }
    // The brands are settled even if settling the categories threw. When both throw, the second
    // exception replaces the first and is the one passed on.
    try {
        co_await brands->settle(brandRequest, partOf(lists ? std::optional(lists->brands) : std::nullopt, failure),
                                [this](std::vector<BrandDetail> found) { m_brandTab->showEntries(found); });
    } catch (...) {
        unexpected = std::current_exception();
    }
    if (unexpected)
        std::rethrow_exception(unexpected);
}

MasterDataScreen::EntryKind MasterDataScreen::currentKind() const
{
    return m_tabs->currentIndex() == 0 ? EntryKind::category : EntryKind::brand;
}

PendingWrite<NameAnswer> MasterDataScreen::pendingOf(EntryKind kind, const std::optional<QString>& entryId) const
{
    // The update key needs the id so that drafts of different entries stay apart; a create has no
    // id, which leaves one slot per kind. Renaming brand "b7" uses "brand update" with "b7".
    const bool category = kind == EntryKind::category;
    if (entryId)
        return m_pendingWrites.entry<NameAnswer>(
            category ? QStringLiteral("category update") : QStringLiteral("brand update"), *entryId);
    return m_pendingWrites.entry<NameAnswer>(category ? QStringLiteral("category create")
                                                      : QStringLiteral("brand create"));
}

QCoro::Task<> MasterDataScreen::add()
{
    // The tab in view when the button is pressed decides what is added.
    const EntryKind kind = currentKind();
    const PendingWrite<NameAnswer> pending = pendingOf(kind);
    // The dialog gets no entry here, which puts it in add mode; kept refills it if an earlier
    // create failed.
    const auto ask = [this, kind](const std::optional<NameAnswer>& kept) {
        return askForm(kind == EntryKind::category
                           ? new MasterDataNameDialog(this, QStringLiteral("category_name_field"),
                                                      QStringLiteral("Add Category"), kept)
                           : new MasterDataNameDialog(this, QStringLiteral("brand_name_field"),
                                                      QStringLiteral("Add Brand"), kept));
    };
    const auto post = [api = ProductAdminApi(m_api), kind](const NameAnswer& answer, QString key) mutable {
        return kind == EntryKind::category ? api.createCategory(answer.name, answer.localName, key)
                                           : api.createBrand(answer.name, answer.localName, key);
    };
    co_await askThenWrite(this, pending, ask, post, WriteOptions<MasterDataOption>{.reload = [this] { return load(); }});
}

QCoro::Task<> MasterDataScreen::edit(EntryKind kind, MasterDataDetail entry)
{
    const PendingWrite<NameAnswer> pending = pendingOf(kind, entry.id);
    const NameAnswer names{entry.name, entry.localName};
    const auto ask = [this, kind, names](const std::optional<NameAnswer>& kept) {
        return askForm(kind == EntryKind::category
                           ? new MasterDataNameDialog(this, QStringLiteral("category_edit_name_field"),
                                                      QStringLiteral("Edit Category"), kept, names)
                           : new MasterDataNameDialog(this, QStringLiteral("brand_edit_name_field"),
                                                      QStringLiteral("Edit Brand"), kept, names));
    };
    // Updates take no key, so the parameter is unnamed; only the creates in add() pass it on.
    const auto post = [api = ProductAdminApi(m_api), kind, id = entry.id](const NameAnswer& answer, QString) mutable {
        return kind == EntryKind::category ? api.updateCategory(id, answer.name, answer.localName)
                                           : api.updateBrand(id, answer.name, answer.localName);
    };
    co_await askThenWrite(this, pending, ask, post, WriteOptions<void>{.reload = [this] { return load(); }});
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
        // The screen may close while the question is open, so a yes counts only if the screen is
        // still there.
        if (!yes || !Navigator::stillOpen(self))
            co_return;
    }
    // api is a local of this coroutine and so lives until runWrite() has finished with the task.
    ProductAdminApi api(m_api);
    QCoro::Task<> setActive = kind == EntryKind::category ? api.setCategoryActive(entry.id, !entry.active)
                                                          : api.setBrandActive(entry.id, !entry.active);
    co_await runWrite(this, std::move(setActive), {.reload = [this] { return load(); }});
}

}  // namespace trovel

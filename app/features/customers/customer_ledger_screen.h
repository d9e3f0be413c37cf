#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/load_view.h"
#include "core/widgets/money_entry_fields.h"
#include "features/customers/customer_form_dialog.h"
#include "features/customers/ledger_tiles.h"
#include "features/customers/receipt_records.h"
#include "shared/customers/customer_detail.h"
#include "shared/customers/ledger_entry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace trovel {

class AppServices;
class LedgerEntryList;
class ScreenTitleBar;
struct StoreProfile;

// One customer's credit account: the credit figures, the latest 100 ledger entries in three
// tabs, receipts recorded and rebuilt, and, with credit.configure, the customer's details,
// limit and status. Every change reloads the account; the chosen tab, the scroll position and
// the tiles of unchanged entries stay. A reload that fails after a change the server took leaves
// no account on view (it was read before the change): the failure stands alone, with Retry. An
// edit the server refused is kept, and the next "Edit Customer" opens with it.
class CustomerLedgerScreen : public QWidget {
    Q_OBJECT
public:
    CustomerLedgerScreen(AppServices& services, QString customerId, QWidget* parent = nullptr);

    const std::optional<CustomerDetail>& customer() const { return m_customer; }
    const std::vector<LedgerEntry>& entries() const { return m_entries; }
    bool isLoading() const { return m_view->isLoading(); }
    const std::optional<QString>& errorText() const { return m_view->errorText(); }

    // Fetches the customer, then the ledger. True when both arrived; a failure shows as the error
    // state (and one that is neither an ApiError nor a ReadError reaches the error hook too), and
    // what was held stays.
    QCoro::Task<bool> load();
    QCoro::Task<> editCustomer();
    QCoro::Task<> editCreditLimit();
    QCoro::Task<> toggleActive();
    QCoro::Task<> recordReceipt();
    QCoro::Task<> viewReceipt(LedgerEntry entry);

private:
    void showHeader();
    // Puts the loaded account on view in place of the one shown.
    void showAccount();
    // Takes the account off view: what it showed was read before a change the server took.
    void forgetAccount();
    // The reload after a change the server took.
    std::function<QCoro::Task<>()> reloadAfterChange();
    LedgerEntryList* entryList(LedgerTile::Kind kind, const QString& key, const QString& emptyIcon,
                               const QString& emptyText);
    // The profile, or none when it cannot be had: a failure of the request or of its reading.
    QCoro::Task<std::optional<StoreProfile>> storeProfileOrNone();

    AppServices& m_services;
    QString m_customerId;
    std::optional<CustomerDetail> m_customer;
    std::vector<LedgerEntry> m_entries;
    // A receipt whose recording failed, with its key, offered again by the next "Record Receipt".
    PendingWrite<MoneyEntry> m_receipt;
    // An edit the server refused, offered again by the next "Edit Customer".
    PendingWrite<CustomerFormResult> m_editDraft;

    ScreenTitleBar* m_bar;
    QToolButton* m_edit;
    QToolButton* m_editLimit;
    QToolButton* m_toggle;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    QWidget* m_summary = nullptr;
    QTabWidget* m_tabs;
    LedgerEntryList* m_invoices;
    LedgerEntryList* m_payments;
    LedgerEntryList* m_transactions;
    LoadView* m_view;
    QPushButton* m_record;
};

}  // namespace trovel

#pragma once

#include "core/session/pending_writes.h"
#include "core/widgets/money_entry_fields.h"
#include "features/customers/customer_detail.h"
#include "features/customers/ledger_entry.h"
#include "features/customers/ledger_tiles.h"
#include "features/customers/receipt_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace trovel {

class AppServices;
class ErrorBox;
class ScreenTitleBar;
struct StoreProfile;

// One customer's credit account: the credit figures, the latest 100 ledger entries in three
// tabs, receipts recorded and rebuilt, and, with credit.configure, the customer's details,
// limit and status. Every change reloads the whole screen.
class CustomerLedgerScreen : public QWidget {
    Q_OBJECT
public:
    CustomerLedgerScreen(AppServices& services, QString customerId, QWidget* parent = nullptr);

    const std::optional<CustomerDetail>& customer() const { return m_customer; }
    const std::vector<LedgerEntry>& entries() const { return m_entries; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& errorText() const { return m_errorText; }

    // Fetches the customer, then the ledger. True when both arrived; a failure is shown (an
    // ApiError) or reported to the error hook (any other), and what was held stays.
    QCoro::Task<bool> load();
    QCoro::Task<> editCustomer();
    QCoro::Task<> editCreditLimit();
    QCoro::Task<> toggleActive();
    QCoro::Task<> recordReceipt();
    QCoro::Task<> viewReceipt(LedgerEntry entry);

private:
    void applyState();
    void rebuildBody();
    QWidget* entryList(const std::vector<LedgerEntry>& shown, LedgerTile::Kind kind, const QString& key,
                       const QString& emptyIcon, const QString& emptyText);
    // The profile, or none when it cannot be had: a failure of the request or of its reading.
    QCoro::Task<std::optional<StoreProfile>> storeProfileOrNone();

    AppServices& m_services;
    QString m_customerId;
    std::optional<CustomerDetail> m_customer;
    std::vector<LedgerEntry> m_entries;
    bool m_loading = true;
    std::optional<QString> m_errorText;
    // A receipt whose recording failed, with its key, offered again by the next "Record Receipt".
    PendingWrite<MoneyEntry> m_receipt;

    ScreenTitleBar* m_bar;
    QToolButton* m_edit;
    QToolButton* m_editLimit;
    QToolButton* m_toggle;
    QStackedWidget* m_body;
    ErrorBox* m_error;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    QPushButton* m_record;
};

}  // namespace trovel

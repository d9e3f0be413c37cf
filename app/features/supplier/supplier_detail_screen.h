#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/load_view.h"
#include "features/supplier/record_payment_dialog.h"
#include "shared/suppliers/supplier_detail.h"
#include "shared/suppliers/supplier_fields.h"
#include "shared/suppliers/supplier_ledger_entry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace trovel {

class AppServices;
class FloatingActionButton;
class ScreenTitleBar;

// One supplier: the summary card and its ledger statement (at most 100 entries), with edit and
// activation for holders of supplier.manage, and "Record Payment" for everyone who reaches it.
// Every action reads detail and ledger again. The refresh button and F5 load again. A reload
// that fails after a change the server took leaves no supplier on view (it was read before the
// change): the failure stands alone, with Retry. An edit the server refused is kept, and the next
// "Edit Supplier" opens with it.
//
// A payment that failed keeps its draft and idempotency key in the session, even when the screen
// is left: the next "Record Payment" to this supplier opens filled with it, and an unchanged draft
// goes out under the same key, so a retry after a lost reply is answered as a duplicate instead of
// booking twice. Success, or cancelling the filled dialog, drops it. While a payment is under way
// "Record Payment" is disabled.
class SupplierDetailScreen : public QWidget {
    Q_OBJECT
public:
    SupplierDetailScreen(AppServices& services, QString supplierId, QWidget* parent = nullptr);

    bool isLoading() const { return m_view->isLoading(); }
    const std::optional<SupplierDetail>& detail() const { return m_detail; }
    std::optional<PaymentFormResult> keptPayment() const { return m_payment.kept(); }

    QCoro::Task<> load();

private:
    QCoro::Task<> toggleActive();
    QCoro::Task<> editSupplier();
    QCoro::Task<> recordPayment();
    void showHeader();
    void rebuildBody();
    void showActions();
    // Takes the supplier off view: what it showed was read before a change the server took.
    void forgetAccount();
    // The reload after a change the server took.
    std::function<QCoro::Task<>()> reloadAfterChange();

    AppServices& m_services;
    QString m_supplierId;
    std::optional<SupplierDetail> m_detail;
    std::vector<SupplierLedgerEntry> m_ledger;
    PendingWrite<PaymentFormResult> m_payment;
    // An edit the server refused, offered again by the next "Edit Supplier".
    PendingWrite<SupplierFields> m_editDraft;

    ScreenTitleBar* m_titleBar;
    QToolButton* m_edit;
    QToolButton* m_toggle;
    LoadView* m_view;
    QWidget* m_listHolder;
    QVBoxLayout* m_list;
    QWidget* m_body = nullptr;  // made anew for each account read
    FloatingActionButton* m_recordPayment;
};

}  // namespace trovel

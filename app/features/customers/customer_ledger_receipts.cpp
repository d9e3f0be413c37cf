// The ledger's receipt flows: recording a new receipt and rebuilding an earlier one, both
// ending in the receipt's preview.
#include "features/customers/customer_ledger_screen.h"

#include "core/api/api_error.h"
#include "core/format/number_format.h"
#include "core/json/read_error.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "features/customers/ledger_rules.h"
#include "features/customers/receipt_api.h"
#include "features/customers/receipt_pdf_preview_screen.h"
#include "features/customers/record_receipt_dialog.h"
#include "shared/store/store_settings_api.h"

#include <QPointer>

namespace trovel {

namespace {

// Shared by the report for a booking without a payment id and the message shown when there is no
// store profile to print.
QString recordedText(const ReceiptFormResult& form)
{
    return QStringLiteral("Receipt of ") + money(form.amount) + QStringLiteral(" recorded");
}

}  // namespace

// Folds an API error and an unreadable reply into none, and lets other exceptions through. The
// callers differ on none: a new receipt is still confirmed by a message, while rebuilding an old
// one stops.
QCoro::Task<std::optional<StoreProfile>> CustomerLedgerScreen::storeProfileOrNone()
{
    try {
        co_return co_await StoreSettingsApi(m_services.apiClient()).getStoreProfile();
    } catch (const ApiError&) {
    } catch (const ReadError&) {
        // An empty or malformed profile prints no better than none.
    }
    co_return std::nullopt;
}

// Asks for the receipt, sends it, reloads the account and then opens the preview. Each step after
// an await first checks that the screen is still open.
QCoro::Task<> CustomerLedgerScreen::recordReceipt()
{
    // Becomes null if the screen is destroyed while the coroutine is suspended, so it can be
    // tested where this could not.
    QPointer<CustomerLedgerScreen> self(this);
    if (!m_customer)
        co_return;
    // Copied because the reload after the write replaces m_customer, and a failed one may clear
    // it. The balance taken here is therefore the one from before this receipt.
    const CustomerDetail customer = *m_customer;
    const Decimal previousBalance = customer.outstandingBalance;
    // Filled by options below with the form being sent. The receipt needs its amount, method and
    // reference once the dialog is gone.
    std::optional<ReceiptFormResult> sentForm;
    bool reloaded = false;

    const auto ask = [this](std::optional<ReceiptFormResult> kept) { return askReceipt(this, kept); };
    // An unchanged draft after a failure repeats its key, so the server books the money once.
    const auto post = [this](const ReceiptFormResult& form, QString key) {
        const ReceiptDraft draft{m_customerId, form.amount, form.method, form.reference};
        return ReceiptApi(m_services.apiClient()).recordReceipt(draft, key);
    };
    const auto options = [&](const ReceiptFormResult& form) {
        sentForm = form;
        WriteOptions<RecordReceiptResult> chosen;
        // Booked, but without its payment id there is no receipt to print: the report says it.
        chosen.reportFor = [text = recordedText(form)](const RecordReceiptResult* recorded) {
            return recorded ? QString() : text;
        };
        chosen.reload = [this, &reloaded]() -> QCoro::Task<> {
            reloaded = co_await load();
            // The account on view was read before the receipt: it goes with a failed reload.
            if (!reloaded && !m_view->isLoading() && m_view->errorText())
                forgetAccount();
        };
        return chosen;
    };
    const std::optional<SentWrite<RecordReceiptResult>> sent =
        co_await askThenWrite(this, m_receipt, ask, post, options);
    // Going on needs a write that was taken, a reply to read the payment id from and a screen that
    // is still open. sentForm may be dereferenced after this, as options has run for any form that
    // was sent.
    if (!sent || !sent->taken() || !sent->reply || !Navigator::stillOpen(self))
        co_return;
    const RecordReceiptResult recorded = *sent->reply;
    const ReceiptFormResult form = *sentForm;
    // A repeat gets no preview: the balance held may already include the first booking, so the
    // figures before and after could be wrong.
    if (recorded.duplicate) {
        showMessageBar({QStringLiteral("This receipt was already recorded")});
        co_return;
    }
    const std::optional<StoreProfile> profile = co_await storeProfileOrNone();
    if (!Navigator::stillOpen(self))
        co_return;
    // The money is booked by now, so a missing profile costs only the preview and the user still
    // gets a confirmation.
    if (!profile) {
        showMessageBar(recordedText(form));
        co_return;
    }

    PaymentReceiptData data;
    data.paymentId = recorded.paymentId;
    data.receivedAt = QDateTime::currentDateTime();
    data.customerName = customer.name;
    data.customerCode = customer.customerCode;
    data.customerPhone = customer.phone;
    data.amount = form.amount;
    data.method = form.method;
    data.reference = form.reference;
    // With 5000 owed and 2000 received, a failed reload prints 5000 before and 5000 - 2000 = 3000
    // after. A good reload prints the balance the server returned instead.
    data.previousBalance = previousBalance;
    // A failed reload leaves the old figure held; the receipt never prints it as the new one.
    data.newBalance = reloaded && m_customer ? m_customer->outstandingBalance : previousBalance - form.amount;
    data.receivedBy = m_services.authSession().displayName();
    data.store = *profile;
    co_await Navigator::pushOnRoot(new ReceiptPdfPreviewScreen(m_services.platform(), std::move(data)));
}

// The entry is taken by value, because a reload during the awaits can replace m_entries. An entry
// without a document id has no payment to fetch, so nothing happens.
QCoro::Task<> CustomerLedgerScreen::viewReceipt(LedgerEntry entry)
{
    QPointer<CustomerLedgerScreen> self(this);
    if (!m_customer || entry.documentId.isEmpty())
        co_return;
    const CustomerDetail customer = *m_customer;
    // Worked out before the first await, so the balance and the entries belong to the same load.
    const ReceiptBalances balances = balancesAround(customer.outstandingBalance, m_entries, entry);

    ManualPaymentDetail payment;
    try {
        payment = co_await ReceiptApi(m_services.apiClient()).getPayment(entry.documentId);
    } catch (const ApiError& error) {
        if (Navigator::stillOpen(self))
            showMessageBar({error.message()});
        co_return;
    }
    if (!Navigator::stillOpen(self))
        co_return;
    const std::optional<StoreProfile> profile = co_await storeProfileOrNone();
    if (!Navigator::stillOpen(self))
        co_return;
    if (!profile) {
        showMessageBar({QStringLiteral("Could not load store details to rebuild this receipt")});
        co_return;
    }

    PaymentReceiptData data;
    data.paymentId = payment.paymentId;
    // The time, amount and method come from the stored payment, so a rebuilt receipt shows when
    // the money came in and not when it was reopened.
    data.receivedAt = payment.receivedAt;
    data.customerName = customer.name;
    data.customerCode = customer.customerCode;
    data.customerPhone = customer.phone;
    data.amount = payment.amount;
    data.method = payment.method;
    data.reference = payment.reference;
    data.previousBalance = balances.previous;
    data.newBalance = balances.after;
    data.receivedBy = payment.createdByName.value_or(QStringLiteral("Staff"));
    data.store = *profile;
    co_await Navigator::pushOnRoot(new ReceiptPdfPreviewScreen(m_services.platform(), std::move(data)));
}

}  // namespace trovel

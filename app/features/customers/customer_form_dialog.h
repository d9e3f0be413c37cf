#pragma once

#include "core/decimal.h"
#include "core/ui/draft_dialog.h"
#include "shared/customers/customer_detail.h"
#include "shared/customers/customer_fields.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace trovel {

// What the customer form closes with: the texts trimmed, blank optional ones as none.
struct CustomerFormResult {
    QString name;
    std::optional<QString> localName;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> gstin;
    QString customerType;
    std::optional<Decimal> creditLimit;  // add mode only

    CustomerFields fields() const;

    friend bool operator==(const CustomerFormResult&, const CustomerFormResult&) = default;
};

// Adds a customer (no existing one) or edits one. It only captures and checks the input; the
// opener sends it. An add or an edit may start from a draft whose sending failed: an add, so that
// resending it unchanged is recognised as a repeat; an edit, so that what was typed is not lost. A stored customer type outside the four known ones is offered as one more
// entry and kept unless another is chosen, so an edit never reclassifies a customer silently.
class CustomerFormDialog : public DraftDialog<CustomerFormResult> {
    Q_OBJECT
public:
    using Result = CustomerFormResult;

    // kept, when given, refills the fields in place of existing's (the code stays existing's).
    CustomerFormDialog(QWidget* parent, std::optional<CustomerDetail> existing,
                       std::optional<CustomerFormResult> kept = std::nullopt);

    bool isEdit() const { return m_existing.has_value(); }
    Result answer() const;

protected:
    QString check() override;

private:
    QLineEdit* addField(const QString& label, const QString& icon, const QString& key, const QString& value);

    std::optional<CustomerDetail> m_existing;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_localName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_gstin = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_creditLimit = nullptr;
    QLabel* m_nameMessage = nullptr;
    QLabel* m_creditLimitMessage = nullptr;
};

// Opens the form; its result, or none when it was cancelled or dismissed.
QCoro::Task<std::optional<CustomerFormResult>> askCustomerForm(QWidget* parent, std::optional<CustomerDetail> existing,
                                                               std::optional<CustomerFormResult> kept = std::nullopt);

}  // namespace trovel

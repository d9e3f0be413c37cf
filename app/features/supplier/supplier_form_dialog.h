#pragma once

#include "core/ui/draft_dialog.h"
#include "shared/suppliers/supplier_detail.h"
#include "shared/suppliers/supplier_fields.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;

namespace trovel {

// What the supplier form answers: the trimmed texts, blank optional ones as none.
using SupplierFormResult = SupplierFields;

// "Add Supplier", or "Edit Supplier" for an existing one (whose code shows read-only and is
// never sent). Either may open filled with the draft kept from a sending that failed. The fields are
// checked only on submit; each failing field shows its message under itself. It calls no server.
class SupplierFormDialog : public DraftDialog<SupplierFormResult> {
    Q_OBJECT
public:
    using Result = SupplierFormResult;

    // kept, when given, refills the fields in place of existing's (the code stays existing's).
    SupplierFormDialog(QWidget* parent, const std::optional<SupplierDetail>& existing,
                       std::optional<SupplierFormResult> kept = std::nullopt);

    bool isEdit() const { return m_isEdit; }
    Result answer() const;

    // The terms typed: a whole number of 0 or more that fits, or none.
    static std::optional<int> parsePaymentTerms(const QString& text);

protected:
    QString check() override;

private:
    QLineEdit* addField(const QString& label, const QString& icon, const QString& key, const QString& text);

    bool m_isEdit;
    QLineEdit* m_name;
    QLineEdit* m_tradeName;
    QLineEdit* m_gstin;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLineEdit* m_paymentTerms;
    QLabel* m_nameMessage;
    QLabel* m_termsMessage;
};

// Opens the form: its result, or none when it was cancelled or dismissed.
QCoro::Task<std::optional<SupplierFormResult>> askSupplierForm(QWidget* parent,
                                                               std::optional<SupplierDetail> existing,
                                                               std::optional<SupplierFormResult> kept = std::nullopt);

}  // namespace trovel

#pragma once

#include "core/ui/draft_dialog.h"
#include "shared/catalogue/tax_profile_detail.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;

namespace trovel {

class ApiClient;
class SwitchButton;

// Creates a tax profile, or edits the one it is given (its code then stays). The save runs in
// the form: it closes as accepted once the server stored the profile, and stays open with the
// server's message otherwise. It opens refilled with the draft of a save that failed. Rates are
// read by the decimal grammar; an emptied rate counts as 0, and a rate that does not read stops
// the save with a message under its field.
class TaxProfileForm : public DraftDialog<TaxProfileDetail> {
    Q_OBJECT
public:
    // write is the pending create, or the pending update of the profile edited.
    TaxProfileForm(ApiClient& api, std::optional<TaxProfileDetail> profile, PendingWrite<TaxProfileDetail> write,
                   QWidget* parent = nullptr);

    bool isEdit() const { return m_profile.has_value(); }

protected:
    QString check() override;
    // Sends the checked profile; the dialog closes only when the server has stored it.
    void accept() override;
    void showSending(bool sending) override;

private:
    QCoro::Task<> save();
    // The profile as the fields hold it; the rates were checked by check().
    TaxProfileDetail drafted() const;

    ApiClient& m_api;
    std::optional<TaxProfileDetail> m_profile;

    QLineEdit* m_code;
    QLineEdit* m_description;
    QComboBox* m_supplyType;
    QString m_supplyTypeCode;
    QLineEdit* m_cgst;
    QLineEdit* m_sgst;
    QLineEdit* m_igst;
    QLineEdit* m_cess;
    SwitchButton* m_priceInclusive;
    QLabel* m_inclusiveLine;
    QLabel* m_codeMessage;
    QLabel* m_descriptionMessage;
    std::vector<std::pair<QLineEdit*, QLabel*>> m_rateMessages;
    QLabel* m_saveError;
};

// The pending update of one tax profile, kept for the signed-in account.
PendingWrite<TaxProfileDetail> pendingTaxProfileUpdate(PendingWrites& writes, const QString& profileId);

// Opens the form; true once a save succeeded.
QCoro::Task<bool> askTaxProfile(ApiClient& api, std::optional<TaxProfileDetail> profile,
                                PendingWrite<TaxProfileDetail> write, QWidget* parent);

}  // namespace trovel

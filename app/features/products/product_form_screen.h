#pragma once

#include "core/session/pending_writes.h"
#include "core/ui/pending_form.h"
#include "shared/catalogue/master_data_option.h"
#include "shared/catalogue/product_detail.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QScrollArea;

namespace trovel {

class ApiClient;
class AppServices;
class BusyButton;
class EntryListEditor;
class FailureBox;
class LoadView;
class SectionCard;
class SwitchButton;

// Creates a product, or edits the one it is given: identity, units, tax and prices, pack and
// reorder figures, handling flags, barcodes and aliases. It loads the four option lists
// together, behind a spinner the first time; a failed load shows above the form, with Retry
// where a retry may help, and leaves the form usable. It checks the required entries and every
// figure locally, and pops with true once the server has stored the record (even when reading
// it back then fails), so that its opener reloads. A create that failed is kept for the account: the next "Add Product" opens refilled
// with it, and sent unchanged it repeats its Idempotency-Key. Leaving a refilled form unsaved
// gives it up.
class ProductFormScreen : public QWidget {
    Q_OBJECT
public:
    ProductFormScreen(AppServices& services, std::optional<ProductDetail> editing, QWidget* parent = nullptr);
    ~ProductFormScreen() override;

    // The product create of the signed-in account whose outcome is not settled.
    static PendingWrite<ProductDetail> pendingCreate(AppServices& services);
    // The kept draft of an edit of the product with this id that the server refused.
    static PendingWrite<ProductDetail> pendingEdit(AppServices& services, const QString& productId);

    bool isEdit() const { return m_editing.has_value(); }
    bool isLoadingOptions() const;
    bool isSaving() const { return m_saving; }
    const std::optional<QString>& errorText() const { return m_errorText; }

private:
    // One option drop-down and the selection it edits.
    struct Choice {
        QComboBox* box = nullptr;
        const std::vector<MasterDataOption>* options = nullptr;
        std::optional<QString>* selected = nullptr;
    };

    QCoro::Task<> loadOptions();
    QCoro::Task<> save();
    // The record the form holds, or none after showing why it cannot be sent.
    std::optional<ProductDetail> checkedRecord();
    // The record the form opens with: the one edited, or a failed create's draft.
    std::optional<ProductDetail> startingRecord() const;
    void fillFields();
    void showChoices();
    void showState();
    QWidget* buildForm();
    QComboBox* addChoice(SectionCard* card, const QString& label, const QString& key,
                         const std::vector<MasterDataOption>& options, std::optional<QString>& selected);

    ApiClient& m_api;
    std::optional<ProductDetail> m_editing;

    std::optional<QString> m_categoryId;
    std::optional<QString> m_brandId;
    std::optional<QString> m_saleUomId;
    std::optional<QString> m_purchaseUomId;
    std::optional<QString> m_baseUomId;
    std::optional<QString> m_taxProfileId;
    QString m_productType = QStringLiteral("FEED");
    std::vector<MasterDataOption> m_categories;
    std::vector<MasterDataOption> m_brands;
    std::vector<MasterDataOption> m_uoms;
    std::vector<MasterDataOption> m_taxProfiles;
    bool m_saving = false;
    std::optional<QString> m_errorText;
    // The create's pending write, or this product's edit's: a refused draft is kept for the next
    // opening of the same form.
    std::optional<PendingForm<ProductDetail>> m_pending;

    std::vector<Choice> m_choices;
    LoadView* m_options;
    QScrollArea* m_scroll;
    FailureBox* m_errorBox;
    QLineEdit* m_sku;
    QLineEdit* m_name;
    QLineEdit* m_localName;
    QLineEdit* m_hsn;
    QLineEdit* m_mrp;
    QLineEdit* m_sellingPrice;
    QLineEdit* m_minPriceFloor;
    QLineEdit* m_packSize;
    QLineEdit* m_weight;
    QLineEdit* m_reorderLevel;
    QLineEdit* m_reorderTarget;
    QComboBox* m_productTypeBox;
    SwitchButton* m_stockAlerts;
    SwitchButton* m_batchRequired;
    SwitchButton* m_expiryRequired;
    SwitchButton* m_looseSale;
    SwitchButton* m_scaleRequired;
    EntryListEditor* m_barcodes;
    EntryListEditor* m_aliases;
    BusyButton* m_saveButton;
};

}  // namespace trovel

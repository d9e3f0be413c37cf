/*
 * Creates or edits a product: builds the form, fills it from a starting record, loads four option
 * lists and turns the fields back into a record to send. The pending write must be in place first,
 * since buildForm and fillFields both take the starting record from it. Chosen ids live in members
 * rather than in the drop-downs, so they survive lists that come late or fail. save() checks the
 * fields, sends through the pending write, reads the stored product back and pops the form with
 * true. Problems go into m_errorText, which showState draws.
 */
#include "features/products/product_form_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/trimmed_text.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/busy_flag_scope.h"
#include "core/ui/first_show.h"
#include "core/ui/load_view.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/section_card.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_row.h"
#include "features/products/entry_list_editor.h"
#include "shared/catalogue/product_admin_api.h"
#include "shared/catalogue/stored_product_read_back.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>

namespace trovel {

namespace {

// One list serves both ways: its texts fill the drop-down, and the same texts are stored in the
// record and looked up again to find the row to show.
const QStringList productTypes{"FEED", "SUPPLEMENT", "ADDITIVE", "SERVICE", "OTHER"};

// A task's value or its failure, so that tasks started together can all be awaited.
template <class T>
struct Settled {
    // settledOf fills exactly one of the two: the value when the task returned, the failure when
    // it threw. Readers must check the failure before they take the value.
    std::optional<T> value;
    std::exception_ptr failure;
};

// Takes the task by value, so the coroutine owns it until it ends. Any exception is kept as data
// and not thrown, which lets the caller finish waiting for the other tasks first.
template <class T>
QCoro::Task<Settled<T>> settledOf(QCoro::Task<T> task)
{
    Settled<T> settled;
    try {
        settled.value = co_await std::move(task);
    } catch (...) {
        settled.failure = std::current_exception();
    }
    co_return settled;
}

// Filled by position in fetchProductOptions, so the order of these fields must match the order of
// the results there.
struct ProductOptions {
    std::vector<MasterDataOption> categories;
    std::vector<MasterDataOption> brands;
    std::vector<MasterDataOption> uoms;
    std::vector<MasterDataOption> taxProfiles;
};

// The four option lists, asked for at the same time; the first of them to fail, in this order,
// fails the whole.
QCoro::Task<ProductOptions> fetchProductOptions(ProductAdminApi api)
{
    // QCoro tasks start running when they are called, so creating all four before the first
    // co_await puts the requests under way together. Awaiting each one as it is made would run
    // them one after another.
    auto categories = settledOf(api.listCategories());
    auto brands = settledOf(api.listBrands());
    auto uoms = settledOf(api.listUoms());
    auto taxProfiles = settledOf(api.listTaxProfiles());
    std::vector<Settled<std::vector<MasterDataOption>>> results;
    // All four are awaited even if an early one failed, so no request is left running behind a
    // thrown error. The results keep the order of the calls, whichever reply comes first.
    results.push_back(co_await std::move(categories));
    results.push_back(co_await std::move(brands));
    results.push_back(co_await std::move(uoms));
    results.push_back(co_await std::move(taxProfiles));
    // The order of the list decides, not the time of arrival: if brands and units both fail, the
    // brands failure is thrown even when the units failed sooner.
    for (const auto& result : results) {
        if (result.failure)
            std::rethrow_exception(result.failure);
    }
    // Past the loop no result holds a failure, so each value is present and can be moved out
    // without a test.
    co_return ProductOptions{std::move(*results[0].value), std::move(*results[1].value), std::move(*results[2].value),
                             std::move(*results[3].value)};
}

// The returned layout has no parent yet, and the caller must add it to one. The label and field
// belong to their parent widget; the buddy link ties the caption to its field for keyboard focus.
QVBoxLayout* labelled(const QString& label, QWidget* field, QWidget* parent)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    QLabel* caption = styledLabel(label, 13, QFont::Normal, AppColors::secondaryText, parent);
    AppTheme::setKind(caption, Kind::fieldLabel);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    return column;
}

QLineEdit* textField(const QString& key, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(key);
    return field;
}

QLineEdit* decimalField(const QString& key, QWidget* parent)
{
    QLineEdit* field = textField(key, parent);
    // A hint for on-screen keyboards only. It does not stop letters from being typed or pasted, so
    // checkedRecord still has to parse the text.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

// Gives back the switch inside the row rather than the row, since fillFields and checkedRecord
// need only its checked state. The row is a child of the card.
SwitchButton* addSwitch(SectionCard* card, const QString& label, const QString& key, bool on)
{
    auto* row = new SwitchRow(label, key, on, card);
    card->body()->addWidget(row);
    return row->toggle();
}

// Equal stretch factors give the two fields the same share of the width, whatever the length of
// their labels.
void addPair(SectionCard* card, const QString& leftLabel, QWidget* left, const QString& rightLabel, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addLayout(labelled(leftLabel, left, card), 1);
    row->addLayout(labelled(rightLabel, right, card), 1);
    card->body()->addLayout(row);
}

// An unset figure becomes an empty field, and checkedRecord reads an empty field as unset, so a
// figure nobody touched stays unset through an edit.
QString plainOrEmpty(const std::optional<Decimal>& value)
{
    return value ? value->toPlainString() : QString();
}

// Prices are shown with two decimals, so 12.5 appears as "12.50".
QString moneyOrEmpty(const std::optional<Decimal>& value)
{
    return value ? value->toFixed(2) : QString();
}

}  // namespace

ProductFormScreen::ProductFormScreen(AppServices& services, std::optional<ProductDetail> editing, QWidget* parent)
    : QWidget(parent), m_api(services.apiClient()), m_editing(std::move(editing))
{
    // Must come before buildForm and fillFields: both call startingRecord, which reads through
    // m_pending without testing it.
    m_pending.emplace(m_editing ? pendingEdit(services, m_editing->id) : pendingCreate(services));
    AppTheme::fillBackground(this);

    LoadViewParts parts;
    parts.failureKey = QStringLiteral("product_form_options_error");
    parts.content = buildForm();
    parts.failureLook = inlineFailureLook();
    // The form stands once the lists answered, whatever they answered: a unit already chosen
    // can still be saved.
    parts.contentStandsOnceLoaded = true;
    m_options = new LoadView(this, parts, this);
    m_options->onRetry([this] { return loadOptions(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(isEdit() ? QStringLiteral("Edit Product") : QStringLiteral("Add Product"), this));
    layout->addWidget(m_options, 1);

    // Needs the widgets from buildForm. It also sets the chosen ids before the option lists are
    // asked for, so showChoices can find the matching rows when they arrive.
    fillFields();
    // Opened on a create sent from a form since closed, the save shows busy until it lands.
    if (m_pending)
        m_pending->followFlight(this, [this](bool) { showState(); });
    // Needed once here because a create already under way must show on the save button from the
    // start, not only when it ends.
    showState();
    detach(loadOptions());
    focusFirstFieldOnFirstShow(this);
}

bool ProductFormScreen::isLoadingOptions() const
{
    return m_options->isLoading();
}

// Runs however the form was closed, so the pending write, which belongs to the session, is told
// that this form is gone.
ProductFormScreen::~ProductFormScreen()
{
    if (m_pending)
        m_pending->closedUnsaved();
}

// The entry comes from the session, not from the form, so it can outlast this screen. It has no
// product key: every create form of the session meets the same entry.
PendingWrite<ProductDetail> ProductFormScreen::pendingCreate(AppServices& services)
{
    return services.authSession().pendingWrites().entry<ProductDetail>(QStringLiteral("product create"));
}

// Keyed by product id, so the pending edit of one product is never offered in the form of another.
PendingWrite<ProductDetail> ProductFormScreen::pendingEdit(AppServices& services, const QString& productId)
{
    return services.authSession().pendingWrites().entry<ProductDetail>(QStringLiteral("product edit"), productId);
}

std::optional<ProductDetail> ProductFormScreen::startingRecord() const
{
    // A refused edit opens as it was typed; else the stored product.
    return m_pending->refill() ? m_pending->refill() : m_editing;
}

// Creates every input once, in display order, and returns the scroll area that the LoadView shows
// as content. The values set here are those of a new product; fillFields writes over them when
// there is a starting record.
QWidget* ProductFormScreen::buildForm()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("product_form"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(12);

    auto* header = new CardFrame(form);
    auto* headerTexts = new QVBoxLayout(header);
    headerTexts->setContentsMargins(16, 14, 16, 14);
    headerTexts->addWidget(styledLabel(isEdit() ? QStringLiteral("Update Product Details")
                                                : QStringLiteral("Register New Master Product"),
                                       16, QFont::Bold, AppColors::mainText, header));
    headerTexts->addWidget(styledLabel(isEdit() ? QStringLiteral("Update pricing, barcodes, reorder rules & handling flags")
                                                : QStringLiteral("Specify SKU, units of measure, tax profile & initial pricing"),
                                       13, QFont::Normal, AppColors::secondaryText, header));
    column->addWidget(header);

    // Sits near the top of the scrolled form, out of sight from the save button at the bottom.
    // That is why save() scrolls up when a check refuses.
    m_errorBox = new FailureBox(QStringLiteral("product_form_error"), FailureBox::Retry::none, inlineFailureLook(), form);
    column->addWidget(m_errorBox);

    auto* identity = new SectionCard(QStringLiteral("badge"), QStringLiteral("Product Identity & Classification"),
                                     QStringLiteral("SKU identifier, product name and catalog grouping"), form);
    m_sku = textField(QStringLiteral("product_form_sku_field"), identity);
    identity->body()->addLayout(labelled(QStringLiteral("SKU"), m_sku, identity));
    if (isEdit()) {
        // Disabled but still filled and read: checkedRecord takes the SKU from this field for
        // edits too, so fillFields must have set it.
        m_sku->setEnabled(false);
        identity->body()->addWidget(styledLabel(QStringLiteral("SKU cannot be changed after creation"), 12,
                                                QFont::Normal, AppColors::secondaryText, identity));
    }
    m_name = textField(QStringLiteral("product_form_name_field"), identity);
    identity->body()->addLayout(labelled(QStringLiteral("Name"), m_name, identity));
    m_localName = textField(QStringLiteral("product_form_local_name_field"), identity);
    identity->body()->addLayout(labelled(QStringLiteral("Local name (Tamil, optional)"), m_localName, identity));
    // The list is still empty here. addChoice keeps the addresses of the list and the selected id,
    // and showChoices fills the box once the options have loaded.
    addChoice(identity, QStringLiteral("Category (optional)"), QStringLiteral("product_form_category_dropdown"),
              m_categories, m_categoryId);
    addChoice(identity, QStringLiteral("Brand (optional)"), QStringLiteral("product_form_brand_dropdown"), m_brands,
              m_brandId);
    m_productTypeBox = new DropDown(identity);
    m_productTypeBox->setObjectName(QStringLiteral("product_form_product_type_dropdown"));
    m_productTypeBox->addItems(productTypes);
    // This signal comes from a user's pick and not from setCurrentIndex, so showing the current
    // type in showChoices leaves m_productType alone.
    connect(m_productTypeBox, &QComboBox::activated, this,
            [this](int index) { m_productType = index >= 0 ? productTypes.at(index) : QStringLiteral("FEED"); });
    identity->body()->addLayout(labelled(QStringLiteral("Product type"), m_productTypeBox, identity));
    column->addWidget(identity);

    auto* units = new SectionCard(QStringLiteral("straighten"), QStringLiteral("Units of Measure (UOM)"),
                                  QStringLiteral("Units for sale, purchase receiving and base inventory conversion"), form);
    // The three unit boxes read the same list but each writes its own id, so sale, purchase and
    // base units can differ.
    addChoice(units, QStringLiteral("Default sale UOM"), QStringLiteral("product_form_sale_uom_dropdown"), m_uoms,
              m_saleUomId);
    addChoice(units, QStringLiteral("Default purchase UOM"), QStringLiteral("product_form_purchase_uom_dropdown"), m_uoms,
              m_purchaseUomId);
    addChoice(units, QStringLiteral("Base inventory UOM"), QStringLiteral("product_form_base_uom_dropdown"), m_uoms,
              m_baseUomId);
    column->addWidget(units);

    auto* pricing = new SectionCard(QStringLiteral("sell"), QStringLiteral("Tax & Pricing Strategy"),
                                    QStringLiteral("HSN code, tax profile rates, retail prices and minimum price cap"), form);
    m_hsn = textField(QStringLiteral("product_form_hsn_field"), pricing);
    pricing->body()->addLayout(labelled(QStringLiteral("HSN code (optional)"), m_hsn, pricing));
    addChoice(pricing, QStringLiteral("Tax profile (optional)"), QStringLiteral("product_form_tax_profile_dropdown"),
              m_taxProfiles, m_taxProfileId);
    m_mrp = decimalField(QStringLiteral("product_form_mrp_field"), pricing);
    m_sellingPrice = decimalField(QStringLiteral("product_form_selling_price_field"), pricing);
    addPair(pricing, QStringLiteral("MRP (₹, optional)"), m_mrp, QStringLiteral("Selling price (₹, optional)"),
            m_sellingPrice);
    m_minPriceFloor = decimalField(QStringLiteral("product_form_min_price_floor_field"), pricing);
    pricing->body()->addLayout(labelled(QStringLiteral("Minimum price floor (₹, optional)"), m_minPriceFloor, pricing));
    column->addWidget(pricing);

    auto* reorder = new SectionCard(QStringLiteral("inventory"), QStringLiteral("Pack & Reorder Thresholds"),
                                    QStringLiteral("Physical dimensions and automated restocking replenishment points"),
                                    form);
    m_packSize = decimalField(QStringLiteral("product_form_pack_size_field"), reorder);
    m_weight = decimalField(QStringLiteral("product_form_weight_field"), reorder);
    addPair(reorder, QStringLiteral("Pack size (optional)"), m_packSize, QStringLiteral("Standard weight (kg)"), m_weight);
    m_reorderLevel = decimalField(QStringLiteral("product_form_reorder_level_field"), reorder);
    m_reorderTarget = decimalField(QStringLiteral("product_form_reorder_target_field"), reorder);
    addPair(reorder, QStringLiteral("Reorder level (optional)"), m_reorderLevel, QStringLiteral("Reorder target (optional)"),
            m_reorderTarget);
    // Alerts are on for a new product. For an edit, fillFields replaces this with the stored
    // setting.
    m_stockAlerts = addSwitch(reorder, QStringLiteral("Low/out-of-stock alerts"),
                              QStringLiteral("product_form_stock_alert_switch"), true);
    reorder->body()->addWidget(styledLabel(
        QStringLiteral("When off, this product is excluded from the dashboard's stock alert banner and the Stock "
                       "Management screen's counts — its real stock level still shows everywhere."),
        12, QFont::Normal, AppColors::secondaryText, reorder));
    column->addWidget(reorder);

    auto* handling = new SectionCard(QStringLiteral("rule"), QStringLiteral("Handling & POS Compliance"),
                                     QStringLiteral("Mandatory checkout checks: batch number, expiry date and scale weights"),
                                     form);
    // Batch tracking is the one handling rule that starts switched on; the three after it start
    // off, so a new product needs no expiry date or scale unless chosen.
    m_batchRequired = addSwitch(handling, QStringLiteral("Batch tracking required"),
                                QStringLiteral("product_form_batch_required_switch"), true);
    m_expiryRequired = addSwitch(handling, QStringLiteral("Expiry date required"),
                                 QStringLiteral("product_form_expiry_required_switch"), false);
    m_looseSale = addSwitch(handling, QStringLiteral("Loose sale allowed"),
                            QStringLiteral("product_form_loose_sale_switch"), false);
    m_scaleRequired = addSwitch(handling, QStringLiteral("Weighing scale required"),
                                QStringLiteral("product_form_scale_required_switch"), false);
    column->addWidget(handling);

    auto* scanning = new SectionCard(QStringLiteral("qr_code_scanner"), QStringLiteral("Barcodes & Search Aliases"),
                                     QStringLiteral("Scan codes and colloquial Tamil keywords for instant POS finding"), form);
    // The two list editors take their entries when they are constructed, so the starting record is
    // read here; fillFields does not touch them. With no starting record both begin empty.
    const std::optional<ProductDetail> start = startingRecord();
    const QStringList barcodes = start ? start->barcodes : QStringList();
    const QStringList aliases = start ? start->aliases : QStringList();
    m_barcodes = new EntryListEditor({QStringLiteral("Barcodes"), QStringLiteral("Add a barcode"),
                                      QStringLiteral("product_form_barcode_input"),
                                      QStringLiteral("product_form_add_barcode_button"),
                                      QStringLiteral("product_form_barcode_chip_"), QStringLiteral("code")},
                                     barcodes, scanning);
    m_aliases = new EntryListEditor({QStringLiteral("Aliases (Tamil / colloquial names)"), QStringLiteral("Add an alias"),
                                     QStringLiteral("product_form_alias_input"),
                                     QStringLiteral("product_form_add_alias_button"),
                                     QStringLiteral("product_form_alias_chip_"), QString()},
                                    aliases, scanning);
    scanning->body()->addWidget(m_barcodes);
    scanning->body()->addWidget(m_aliases);
    column->addWidget(scanning);

    m_saveButton = new BusyButton(isEdit() ? QStringLiteral("Save Changes") : QStringLiteral("Create Product"), Kind::filled,
                                  form);
    m_saveButton->setObjectName(QStringLiteral("product_form_save_button"));
    m_saveButton->setIcon(IconFont::icon(QStringLiteral("save"), AppColors::onPrimary, 20));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { detach(save()); });
    column->addWidget(m_saveButton);
    column->addStretch(1);

    // Done last, when the form has its layout and content. The scroll area takes ownership of the
    // form widget from here.
    m_scroll->setWidget(form);
    return m_scroll;
}

// Both references are kept beyond this call, by the signal handler and by m_choices. They must
// therefore refer to members that live as long as the form, never to locals.
QComboBox* ProductFormScreen::addChoice(SectionCard* card, const QString& label, const QString& key,
                                        const std::vector<MasterDataOption>& options, std::optional<QString>& selected)
{
    auto* box = new DropDown(card);
    box->setObjectName(key);
    // Only a person's pick changes the selection; an id the options lack stays as it was.
    connect(box, &QComboBox::activated, this, [box, &selected](int index) {
        // Qt uses -1 for no row. Skipping it keeps the earlier id instead of replacing it with an
        // empty text, which would count as chosen.
        if (index >= 0)
            selected = box->itemData(index).toString();
    });
    card->body()->addLayout(labelled(label, box, card));
    // Registers the box for showChoices. A drop-down made without this entry would stay empty
    // after the options load.
    m_choices.push_back({box, &options, &selected});
    return box;
}

// With no starting record, as for a fresh create, the defaults from buildForm stay. Otherwise
// every field, switch and chosen id is set except the barcode and alias lists, which buildForm has
// already filled.
void ProductFormScreen::fillFields()
{
    const std::optional<ProductDetail> start = startingRecord();
    if (!start)
        return;
    const ProductDetail& product = *start;
    m_sku->setText(product.sku);
    m_name->setText(product.name);
    m_localName->setText(product.localNameTa.value_or(QString()));
    m_hsn->setText(product.hsnCode.value_or(QString()));
    m_packSize->setText(plainOrEmpty(product.packSize));
    m_weight->setText(plainOrEmpty(product.standardWeightKg));
    m_reorderLevel->setText(plainOrEmpty(product.reorderLevel));
    m_reorderTarget->setText(plainOrEmpty(product.reorderTarget));
    m_mrp->setText(moneyOrEmpty(product.mrp));
    m_sellingPrice->setText(moneyOrEmpty(product.sellingPrice));
    m_minPriceFloor->setText(moneyOrEmpty(product.minPriceFloor));
    // The ids go into members and not into the boxes, which have no rows yet. They can be saved
    // from there even if the lists never load.
    m_categoryId = product.categoryId;
    m_brandId = product.brandId;
    m_saleUomId = product.defaultSaleUomId;
    m_purchaseUomId = product.defaultPurchaseUomId;
    m_baseUomId = product.baseInventoryUomId;
    m_taxProfileId = product.taxProfileId;
    m_productType = product.productType;
    m_batchRequired->setChecked(product.batchRequired);
    m_expiryRequired->setChecked(product.expiryRequired);
    m_looseSale->setChecked(product.looseSaleAllowed);
    m_scaleRequired->setChecked(product.scaleRequired);
    // Each switch set above and here replaces a default from buildForm, so an edit starts from the
    // record's own flags.
    m_stockAlerts->setChecked(product.stockAlertEnabled);
}

QCoro::Task<> ProductFormScreen::loadOptions()
{
    // The four lists arrive together or not at all, so the boxes never mix new options with old
    // ones. A retry runs the same path again, and the ids chosen so far are kept.
    co_await m_options->load(fetchProductOptions(ProductAdminApi(m_api)), [this](ProductOptions options) {
        m_categories = std::move(options.categories);
        m_brands = std::move(options.brands);
        m_uoms = std::move(options.uoms);
        m_taxProfiles = std::move(options.taxProfiles);
        showChoices();
    });
}

// Rebuilds the rows from the lists and marks those that match the held ids. It reads the
// selections but never writes them, so it may run again after each load.
void ProductFormScreen::showChoices()
{
    for (const Choice& choice : m_choices) {
        choice.box->clear();
        // Stays -1 when the held id is unset or not in the list. The box then shows no choice, yet
        // the id itself remains and is still sent on save.
        int current = -1;
        for (const MasterDataOption& option : *choice.options) {
            // An unset selection equals no id. The count is read before the row is added and so is
            // the index that row will get: with two rows present, the match lands at index 2.
            if (*choice.selected == option.id)
                current = choice.box->count();
            choice.box->addItem(option.name, option.id);
        }
        choice.box->setCurrentIndex(current);
    }
    // A type outside the list gives -1 and an empty box, while m_productType keeps the stored text
    // and is saved unchanged.
    m_productTypeBox->setCurrentIndex(int(productTypes.indexOf(m_productType)));
}

// Turns the fields into a record, or returns none with the reason in m_errorText. Checks run in a
// fixed order and stop at the first problem, so the user sees one message at a time.
std::optional<ProductDetail> ProductFormScreen::checkedRecord()
{
    const auto refuse = [this](const QString& message) {
        m_errorText = message;
        return std::nullopt;
    };
    // Trimmed before the test, so a SKU or name made only of spaces is refused as missing.
    const QString sku = m_sku->text().trimmed();
    const QString name = m_name->text().trimmed();
    if (sku.isEmpty())
        return refuse(QStringLiteral("SKU is required"));
    if (name.isEmpty())
        return refuse(QStringLiteral("Product name is required"));
    // Tests only that ids are held, not that the lists contain them, which lets an edit be saved
    // while the units failed to load. It also makes the three dereferences below valid.
    if (!m_saleUomId || !m_purchaseUomId || !m_baseUomId)
        return refuse(QStringLiteral("Default sale, purchase, and base UOMs are all required"));

    ProductDetail record;
    // A new product has no id yet. The empty one stands until the server answers the create with
    // the real id, which save() uses for the read-back.
    record.id = m_editing ? m_editing->id : QString();
    record.sku = sku;
    record.name = name;
    record.localNameTa = trimmedOrNone(m_localName->text());
    record.categoryId = m_categoryId;
    record.brandId = m_brandId;
    record.defaultSaleUomId = *m_saleUomId;
    record.defaultPurchaseUomId = *m_purchaseUomId;
    record.baseInventoryUomId = *m_baseUomId;
    record.hsnCode = trimmedOrNone(m_hsn->text());
    record.taxProfileId = m_taxProfileId;

    // A figure that does not read stops the save: sent as none, it would erase a stored value.
    const struct {
        QLineEdit* field;
        const char* name;
        // The pointer to member lets one loop write all the figures. A new figure needs only a row
        // in the table, and the row order is the order in which errors are reported.
        std::optional<Decimal> ProductDetail::*member;
    } figures[] = {
        {m_mrp, "MRP", &ProductDetail::mrp},
        {m_sellingPrice, "Selling price", &ProductDetail::sellingPrice},
        {m_minPriceFloor, "Minimum price floor", &ProductDetail::minPriceFloor},
        {m_packSize, "Pack size", &ProductDetail::packSize},
        {m_weight, "Standard weight", &ProductDetail::standardWeightKg},
        {m_reorderLevel, "Reorder level", &ProductDetail::reorderLevel},
        {m_reorderTarget, "Reorder target", &ProductDetail::reorderTarget},
    };
    for (const auto& figure : figures) {
        const QString text = figure.field->text().trimmed();
        // Blank means unset. The record starts fresh, so skipping leaves the figure empty, and
        // clearing a field during an edit removes the stored figure.
        if (text.isEmpty())
            continue;
        // Text such as "abc" in the first field ends the check with "MRP is not a valid number",
        // and nothing is sent.
        const std::optional<Decimal> value = Decimal::parse(text);
        if (!value)
            return refuse(QLatin1String(figure.name) + QStringLiteral(" is not a valid number"));
        record.*figure.member = value;
    }

    record.batchRequired = m_batchRequired->isChecked();
    record.expiryRequired = m_expiryRequired->isChecked();
    record.looseSaleAllowed = m_looseSale->isChecked();
    record.scaleRequired = m_scaleRequired->isChecked();
    record.productType = m_productType;
    // The form has no control for this, so an edit carries the product's present state along and
    // does not reactivate an inactive one. A new product starts active.
    record.active = m_editing ? m_editing->active : true;
    record.stockAlertEnabled = m_stockAlerts->isChecked();
    record.barcodes = m_barcodes->entries();
    record.aliases = m_aliases->entries();
    return record;
}

// Checks the fields, sends the write, then waits for the read-back before closing. After each wait
// the form may be gone, so self is tested before members are touched or the form is popped.
QCoro::Task<> ProductFormScreen::save()
{
    // A second click while a save runs is dropped here, before it could clear the message or start
    // another write.
    if (m_saving)
        co_return;
    QPointer<ProductFormScreen> self(this);
    // Removes the message of the last attempt, so a passed check does not leave an old error
    // standing.
    m_errorText.reset();
    const std::optional<ProductDetail> record = checkedRecord();
    if (!record) {
        // The busy scope does not exist yet at this point, so the message has to be drawn by hand.
        showState();
        m_scroll->verticalScrollBar()->setValue(0);
        co_return;
    }

    // Held until the form closes or shows why it did not: the read-back follows the write.
    const BusyFlagScope saving(this, m_saving, [this] { showState(); });
    // Asked for before any request is made; without a send to carry, the save ends here and
    // nothing goes out.
    std::optional<PendingSend> sending = m_pending->send(*record);
    if (!sending)
        co_return;
    ProductAdminApi api(m_api);
    QString storedId;
    if (m_editing) {
        // An edit knows its id beforehand, so its write needs no reply value, unlike the create
        // below.
        storedId = m_editing->id;
        // The refusal is left to this screen, which puts the message in its own error box and
        // keeps the typed fields for another try.
        WriteOptions<void> options{.refusal = RefusalShown::byScreen};
        options.sending.emplace(std::move(*sending));
        const SentWrite<void> sent = co_await runWrite(this, api.putProduct(storedId, *record), std::move(options));
        if (!sent.taken()) {
            // Only the text is set; drawing it is left to showState, which was handed to the busy
            // scope above. A closed form has nowhere to show it, so nothing is written.
            if (Navigator::stillOpen(self))
                m_errorText = sent.refusal->message();
            co_return;
        }
    } else {
        // Must be read before the send is moved into the options on the lines below, since the
        // request itself also needs the key.
        const QString key = sending->key();
        WriteOptions<QString> options{.refusal = RefusalShown::byScreen};
        options.sending.emplace(std::move(*sending));
        const SentWrite<QString> sent = co_await runWrite(this, api.postProduct(*record, key), std::move(options));
        if (!sent.taken()) {
            if (Navigator::stillOpen(self))
                m_errorText = sent.refusal->message();
            co_return;
        }
        // Stored, though which id it got is not known: the opener's reload shows it.
        if (!sent.reply) {
            // With no id there is nothing to read back, so the form closes as saved at once.
            if (Navigator::stillOpen(self))
                Navigator::popFrom(this, QVariant::fromValue(true));
            co_return;
        }
        // From here both branches are alike: the server has taken the write, and storedId names
        // the product to read.
        storedId = *sent.reply;
    }

    // The server holds the record now: the form closes as saved whatever the read-back gives,
    // and the opener's reload shows the stored product or its own failure.
    co_await readStoredProductBack(&m_api, storedId,
                                   QStringLiteral("ProductFormScreen::save: reading the stored product back failed: "));
    // True tells the opener that something was saved, and the detail screen reloads on it. The
    // test is needed because the user may have left the form during the read-back.
    if (Navigator::stillOpen(self))
        Navigator::popFrom(this, QVariant::fromValue(true));
}

// Draws the error box and the save button from the present state. It changes no state itself, so
// it can be called after any step.
void ProductFormScreen::showState()
{
    m_errorBox->setVisible(m_errorText.has_value());
    m_errorBox->setMessage(m_errorText.value_or(QString()));
    // Busy has two sources: this form's own save, read-back included, and a pending write still in
    // flight, which may have been sent from an earlier form.
    m_saveButton->setBusy(m_saving || (m_pending && m_pending->inFlight()));
}

}  // namespace trovel

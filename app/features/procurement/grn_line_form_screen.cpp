/*
 * Form for one received line, new or existing, that adds an optional weighing card to the shared
 * StockLineForm. The base supplies the batch, date, quantity, cost and quality fields, named and
 * labelled by grnLineLook(). The switch and the tare method decide, through showWeighing(), which
 * weighing fields are seen and, in readLine(), which are checked and stored. save() closes the
 * screen with the finished line only when readLine() accepts every field that counts.
 */
#include "features/procurement/grn_line_form_screen.h"

#include "core/format/amount_field_text.h"
#include "core/theme/app_colors.h"
#include "core/ui/navigator.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/switch_button.h"
#include "core/widgets/switch_row.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace trovel {

namespace {

StockLineFormLook grnLineLook(const Product& product)
{
    StockLineFormLook look;
    look.title = product.name;
    look.batchLabel = QStringLiteral("Batch code / lot no.");
    look.batchKey = QStringLiteral("grn_line_batch_code_field");
    look.manufactureLabel = QStringLiteral("Manufacture Date");
    look.manufactureKey = QStringLiteral("grn_line_mfg_date_tile");
    look.expiryLabel = QStringLiteral("Expiry Date");
    look.expiryKey = QStringLiteral("grn_line_expiry_date_tile");
    look.unsetDateText = QStringLiteral("Tap to set");
    look.quantityLabel = QStringLiteral("Received quantity (bags/units)");
    look.quantityKey = QStringLiteral("grn_line_qty_field");
    look.priceLabel = QStringLiteral("Unit purchase cost (₹)");
    look.priceKey = QStringLiteral("grn_line_unit_cost_field");
    look.qualityKey = QStringLiteral("grn_line_quality_dropdown");
    look.saveLabel = QStringLiteral("Save Line to GRN");
    look.saveKey = QStringLiteral("grn_line_save_button");
    look.batchCardTitle = QStringLiteral("BATCH & VALIDITY");
    look.pricingCardTitle = QStringLiteral("QUANTITY & PRICING");
    look.errorAboveCards = true;
    return look;
}

// Returns the inner edit, not the labelled frame, because callers only read and write text. The
// frame belongs to parent and sits in that parent's layout, so it hides with it.
QLineEdit* weighingField(const QString& label, const QString& key, QWidget* parent, QVBoxLayout* into)
{
    auto* field = new LabelledField(label, QStringLiteral("scale"), parent);
    field->edit()->setObjectName(key);
    field->edit()->setAccessibleName(label);
    // The hint only suggests a keyboard and does not restrict what can be entered, so readLine()
    // still has to check the text.
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    into->addWidget(field);
    return field->edit();
}

// An absent amount becomes an empty field, not "0", so it stays distinct from a real zero.
QString optionalAmountText(const std::optional<Decimal>& amount)
{
    return amount ? amountFieldText(*amount) : QString();
}

// A whole number of at least one; "2.5", "0" and one too large for an integer read as none.
std::optional<std::int64_t> typedBagCount(const QLineEdit* field)
{
    bool ok = false;
    // Surrounding spaces are accepted, so " 12 " gives 12. An empty field fails the conversion,
    // and "-3" converts but is refused by the lower bound.
    const qlonglong count = field->text().trimmed().toLongLong(&ok);
    if (!ok || count < 1)
        return std::nullopt;
    return count;
}

}  // namespace

// The base is initialised before the members, so grnLineLook() reads the product's name before the
// product is moved into m_product.
GrnLineFormScreen::GrnLineFormScreen(Product product, std::optional<GRNLineDraft> existing, QWidget* parent)
    : StockLineForm(grnLineLook(product), parent), m_product(std::move(product))
{
    auto* card = new CardFrame(this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(10);
    m_captureWeight = new SwitchRow(QStringLiteral("Capture Tare & Net Weight"),
                                    QStringLiteral("grn_line_capture_weight_switch"), false, card);
    column->addWidget(m_captureWeight);
    column->addWidget(styledLabel(QStringLiteral("For loose or weighed bagged animal feed"), 12, QFont::Normal,
                                  AppColors::secondaryText, card));

    // The two tare groups are nested in this widget, so hiding it hides the gross weight, the tare
    // method and both groups together.
    m_weighingFields = new QWidget(card);
    auto* weighing = new QVBoxLayout(m_weighingFields);
    weighing->setContentsMargins(0, 6, 0, 0);
    weighing->setSpacing(10);
    m_grossWeight = weighingField(QStringLiteral("Gross weight (kg)"), QStringLiteral("grn_line_gross_weight_field"),
                                  m_weighingFields, weighing);
    m_tareMethod = new DropDown(m_weighingFields);
    m_tareMethod->setObjectName(QStringLiteral("grn_line_tare_method_dropdown"));
    m_tareMethod->setAccessibleName(QStringLiteral("Tare method"));
    // Each item carries the tare method's stored value as its data, so the label can change
    // freely. The order matters: restoring an existing line below picks index 0 for measured and 1
    // for standard.
    m_tareMethod->addItem(QStringLiteral("Measured (weighed empty)"), measuredTare);
    m_tareMethod->addItem(QStringLiteral("Standard per bag"), standardTarePerBag);
    weighing->addWidget(m_tareMethod);
    m_measuredFields = new QWidget(m_weighingFields);
    auto* measured = new QVBoxLayout(m_measuredFields);
    measured->setContentsMargins(0, 0, 0, 0);
    m_measuredTare = weighingField(QStringLiteral("Measured tare weight (kg)"),
                                   QStringLiteral("grn_line_measured_tare_field"), m_measuredFields, measured);
    weighing->addWidget(m_measuredFields);
    m_bagFields = new QWidget(m_weighingFields);
    auto* bags = new QVBoxLayout(m_bagFields);
    bags->setContentsMargins(0, 0, 0, 0);
    bags->setSpacing(10);
    m_bagCount = weighingField(QStringLiteral("Bag count"), QStringLiteral("grn_line_bag_count_field"), m_bagFields,
                               bags);
    // Replaces the decimal hint set by weighingField(), since bags are counted whole.
    m_bagCount->setInputMethodHints(Qt::ImhDigitsOnly);
    m_standardTare = weighingField(QStringLiteral("Standard tare per bag (kg)"),
                                   QStringLiteral("grn_line_standard_tare_field"), m_bagFields, bags);
    weighing->addWidget(m_bagFields);
    column->addWidget(m_weighingFields);
    addSection(card);

    // Filled before the signals are connected, so the fields are shown or hidden once, by the call
    // at the end, and not at every step.
    if (existing) {
        fill(existing->batchCode, amountFieldText(existing->receivedQty), amountFieldText(existing->unitCost),
             existing->manufactureDate, existing->expiryDate, existing->qualityStatus);
        m_captureWeight->toggle()->setChecked(existing->captureWeight);
        // Any method other than standardTarePerBag selects the measured item.
        m_tareMethod->setCurrentIndex(existing->tareMethod == standardTarePerBag ? 1 : 0);
        // All weighing fields are restored, whichever method is selected; those without a value
        // are left empty.
        m_grossWeight->setText(optionalAmountText(existing->grossWeightKg));
        m_measuredTare->setText(optionalAmountText(existing->measuredTareKg));
        m_bagCount->setText(existing->bagCount ? QString::number(*existing->bagCount) : QString());
        m_standardTare->setText(optionalAmountText(existing->standardTarePerBagKg));
    }

    connect(m_captureWeight->toggle(), &QAbstractButton::toggled, this, &GrnLineFormScreen::showWeighing);
    connect(m_tareMethod, &QComboBox::currentIndexChanged, this, &GrnLineFormScreen::showWeighing);
    // A new line has changed neither control, so no signal has set the visibility yet; this call
    // does it for new and existing lines alike.
    showWeighing();
}

// Reads the item's data, which is the value stored in the draft, and not the label on screen.
QString GrnLineFormScreen::tareMethod() const
{
    return m_tareMethod->currentData().toString();
}

void GrnLineFormScreen::showWeighing()
{
    // Hidden fields keep their text; only those of the current method count on saving.
    m_weighingFields->setVisible(m_captureWeight->isOn());
    const bool measured = tareMethod() == measuredTare;
    // Set even while the switch is off. With "Standard per bag" chosen the bag group then stays
    // hidden through its parent, and appears as soon as the switch is turned on.
    m_measuredFields->setVisible(measured);
    m_bagFields->setVisible(!measured);
}

// Checks the fields in order and stops at the first bad one, showing its message and returning
// none. A partly filled line never leaves this method.
std::optional<GRNLineDraft> GrnLineFormScreen::readLine()
{
    const QString batch = batchText();
    if (batch.isEmpty()) {
        showError(QStringLiteral("Batch code is required"));
        return std::nullopt;
    }
    // Zero is refused for the quantity, while a unit cost of zero passes the check below; these
    // are the ranges GRNLineDraft states for the two fields.
    const std::optional<Decimal> quantity = typedAboveZero(quantityField());
    if (!quantity) {
        showError(QStringLiteral("Enter a valid received quantity greater than zero"));
        return std::nullopt;
    }
    const std::optional<Decimal> cost = typedNotBelowZero(priceField());
    if (!cost) {
        showError(QStringLiteral("Enter a valid unit cost"));
        return std::nullopt;
    }
    // The values follow the order of GRNLineDraft's first fields. The weighing fields keep their
    // defaults until set below.
    GRNLineDraft line{m_product, batch, manufactureDate(), expiryDate(), *quantity, *cost, qualityStatus()};
    line.captureWeight = m_captureWeight->isOn();
    // Set before the early return, so an unweighed line still remembers the chosen method when it
    // is edited again. Text left in the hidden weight fields is neither checked nor stored.
    line.tareMethod = tareMethod();
    if (!line.captureWeight)
        return line;

    const std::optional<Decimal> gross = typedAboveZero(m_grossWeight);
    if (!gross) {
        showError(QStringLiteral("Enter a valid gross weight (kg)"));
        return std::nullopt;
    }
    line.grossWeightKg = gross;
    if (line.tareMethod == measuredTare) {
        const std::optional<Decimal> tare = typedNotBelowZero(m_measuredTare);
        if (!tare) {
            showError(QStringLiteral("Enter a valid measured tare (kg)"));
            return std::nullopt;
        }
        // With a gross weight of 520 and a measured tare of 20 the line holds just these two; no
        // net weight is worked out here. Returning now keeps bag values left in the hidden group
        // out of the line.
        line.measuredTareKg = tare;
        return line;
    }
    const std::optional<std::int64_t> bags = typedBagCount(m_bagCount);
    if (!bags) {
        showError(QStringLiteral("Enter a valid bag count"));
        return std::nullopt;
    }
    const std::optional<Decimal> perBag = typedNotBelowZero(m_standardTare);
    if (!perBag) {
        showError(QStringLiteral("Enter a valid standard tare per bag (kg)"));
        return std::nullopt;
    }
    // For 20 bags at 0.5 kg the line stores 20 and 0.5, not the product of 10 kg. The measured
    // tare stays empty, even if its hidden field has text.
    line.bagCount = bags;
    line.standardTarePerBagKg = perBag;
    return line;
}

void GrnLineFormScreen::save()
{
    // With none the screen stays open under the message readLine() has shown. Otherwise the value
    // handed back must be a GRNLineDraft, the type that code awaiting this form as its Line
    // expects.
    if (const std::optional<GRNLineDraft> line = readLine())
        Navigator::popFrom(this, QVariant::fromValue(*line));
}

}  // namespace trovel

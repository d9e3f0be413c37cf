/*
 * Shows one invoice line that can still be returned and holds what the user enters for it:
 * quantity, condition and holding location. The widgets are the only store, so the getters read
 * them afresh and no parsed copy can go stale. An edit first updates the card's own hints, then
 * emits changed(), on which the screen works out again whether the return may be posted. A draft
 * kept from before is put back through the same widgets and therefore takes the same path.
 */
#include "features/returns/return_line_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"
#include "features/returns/return_codes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Three decimals throughout the card, so 2.5 reads "2.500".
QString qty(const Decimal& value) { return value.toFixed(3); }

QWidget* figure(const QString& caption, const Decimal& value, const QColor& colour, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    column->addWidget(styledLabel(caption, 11, QFont::Medium, AppColors::secondaryText, box));
    column->addWidget(styledLabel(qty(value), 15, QFont::Bold, colour, box));
    // The name is what the style's selector matches; it keeps the background and the rounding to
    // the box and off the labels inside it.
    box->setObjectName(QStringLiteral("return_figure"));
    box->setStyleSheet(QStringLiteral("#return_figure { background: %1; border-radius: 10px; }")
                           .arg(AppColors::background.name()));
    return box;
}

QWidget* labelled(const QString& label, QWidget* control, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* caption = new QLabel(label, box);
    AppTheme::setKind(caption, Kind::fieldLabel);
    // Buddy and accessible name tie the caption to the control for keyboard and screen reader
    // users.
    caption->setBuddy(control);
    control->setAccessibleName(label);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption);
    column->addWidget(control);
    return box;
}

// The problem as a sentence of its own under the field.
QString inlineText(const QString& problem)
{
    // Problems are worded to follow a product name, so ": cannot return more than 2.000" becomes
    // "Cannot return more than 2.000" here. A change to that two-character lead must be made in
    // both places.
    QString text = problem.mid(2);  // without ": "
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

}  // namespace

// The locations are copied into the drop-down here and not kept, so the caller's list need not
// outlive the constructor.
ReturnLineCard::ReturnLineCard(InvoiceLineForReturn line, const std::vector<LocationInfo>& locations, QWidget* parent)
    : CardFrame(parent), m_line(std::move(line))
{
    setObjectName(QStringLiteral("return_line_card_") + m_line.id);

    auto* name = styledLabel(m_line.productName, 15, QFont::DemiBold, AppColors::mainText, this);
    name->setObjectName(QStringLiteral("return_line_name"));
    auto* detail = styledLabel(m_line.sku + QStringLiteral(" · Sold ") + qty(m_line.quantity) +
                                   QStringLiteral(" · Already returned ") + qty(m_line.alreadyReturned) +
                                   QStringLiteral(" · Eligible ") + qty(m_line.remainingEligible),
                               12, QFont::Normal, AppColors::secondaryText, this);
    detail->setObjectName(QStringLiteral("return_line_detail"));

    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    figures->addWidget(figure(QStringLiteral("Sold"), m_line.quantity, AppColors::mainText, this));
    figures->addWidget(figure(QStringLiteral("Returned"), m_line.alreadyReturned, AppColors::error, this));
    figures->addWidget(figure(QStringLiteral("Eligible"), m_line.remainingEligible, AppColors::success, this));
    figures->addStretch(1);

    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(QStringLiteral("return_qty_field_") + m_line.id);
    m_quantity->setPlaceholderText(QStringLiteral("Max: ") + qty(m_line.remainingEligible));
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantityProblem = styledLabel(QString(), 12, QFont::Normal, AppColors::error, this);
    m_quantityProblem->setObjectName(QStringLiteral("return_qty_error_") + m_line.id);
    m_quantityProblem->hide();
    auto* quantityBox = new QWidget(this);
    auto* quantityColumn = new QVBoxLayout(quantityBox);
    quantityColumn->setContentsMargins(0, 0, 0, 0);
    quantityColumn->setSpacing(4);
    quantityColumn->addWidget(labelled(QStringLiteral("Quantity to return"), m_quantity, quantityBox));
    quantityColumn->addWidget(m_quantityProblem);

    m_condition = new DropDown(this);
    m_condition->setObjectName(QStringLiteral("return_condition_dropdown_") + m_line.id);
    m_condition->addItems(returnConditions);
    m_condition->setCurrentIndex(0);

    m_location = new DropDown(this);
    m_location->setObjectName(QStringLiteral("return_restock_location_dropdown_") + m_line.id);
    for (const LocationInfo& location : locations)
        m_location->addItem(location.name, location.id);
    // A combo box selects its first entry by itself when it is filled. Clearing that makes the
    // user pick a location, and until then restockLocationId() is empty and a non-sellable line
    // cannot be posted.
    m_location->setCurrentIndex(-1);
    m_locationChoice = labelled(QStringLiteral("Quarantine location"), m_location, this);

    auto* inputs = new QHBoxLayout;
    inputs->setSpacing(12);
    inputs->addWidget(quantityBox, 1, Qt::AlignTop);
    inputs->addWidget(labelled(QStringLiteral("Condition"), m_condition, this), 1, Qt::AlignTop);
    inputs->addWidget(m_locationChoice, 1, Qt::AlignTop);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    column->addWidget(name);
    column->addWidget(detail);
    column->addLayout(figures);
    column->addLayout(inputs);

    // textChanged also fires for text set by code, so fill() updates the problem text and the
    // screen too.
    connect(m_quantity, &QLineEdit::textChanged, this, [this] {
        showQuantityProblem();
        Q_EMIT changed();
    });
    connect(m_condition, &QComboBox::currentIndexChanged, this, [this] {
        showLocationChoice();
        Q_EMIT changed();
    });
    connect(m_location, &QComboBox::currentIndexChanged, this, &ReturnLineCard::changed);
    // The first condition was selected before the signal was connected, so the location has to be
    // hidden by hand once.
    showLocationChoice();
}

ReturnQuantity ReturnLineCard::quantity() const
{
    return ReturnQuantity::read(m_quantity->text(), m_line);
}

QString ReturnLineCard::condition() const
{
    // There is no selection when fill() was given a condition that is not in returnConditions.
    const int index = m_condition->currentIndex();
    return index < 0 ? sellableCondition : m_condition->itemText(index);
}

std::optional<QString> ReturnLineCard::restockLocationId() const
{
    const int index = m_location->currentIndex();
    if (index < 0)
        return std::nullopt;
    return m_location->itemData(index).toString();
}

// A location that is no longer offered is not found, which gives -1 and leaves the choice empty,
// so the user has to pick again.
void ReturnLineCard::fill(const ReturnLineDraft& draft)
{
    m_quantity->setText(draft.quantity.toPlainString());
    m_condition->setCurrentIndex(int(returnConditions.indexOf(draft.conditionStatus)));
    m_location->setCurrentIndex(draft.restockLocationId ? m_location->findData(*draft.restockLocationId) : -1);
}

void ReturnLineCard::showQuantityProblem()
{
    // A blank or zero quantity has no problem: the line is merely left out, and both the message
    // and the error look go away.
    const std::optional<QString> problem = quantity().problem(m_line);
    m_quantityProblem->setText(problem ? inlineText(*problem) : QString());
    m_quantityProblem->setVisible(problem.has_value());
    AppTheme::setError(m_quantity, problem.has_value());
}

void ReturnLineCard::showLocationChoice()
{
    // Only hidden, not cleared: going from damaged to sellable and back finds the earlier location
    // still chosen.
    m_locationChoice->setVisible(condition() != sellableCondition);
}

}  // namespace trovel

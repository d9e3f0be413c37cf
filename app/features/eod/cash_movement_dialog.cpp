/*
 * Collects a cash movement from a two-button direction toggle, a type list, an amount and a note.
 * setDirection() is the one place that changes the direction: it updates the stored text, the
 * marked button and the offered types together, whether called by a click, by the constructor or
 * from outside. check() tests the amount alone, and answer() gathers the four values from the
 * stored direction and the fields.
 */
#include "features/eod/cash_movement_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/labelled_field.h"
#include "features/eod/eod_amounts.h"
#include "shared/eod/cash_movement.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Both halves of the toggle are checkable so that the style can mark the chosen one. The key
// becomes the object name, which the toggle's style sheet uses to give each half its own colours.
QPushButton* segment(const QString& text, const char* key, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(key));
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(38);
    return button;
}

}  // namespace

// Any direction other than "IN" gets the cash-out list. The first entry of each list is also the
// default that setDirection() falls back to, so the order matters.
QStringList CashMovementDialog::typesFor(const QString& direction)
{
    if (direction == QLatin1String(CashMovement::directionIn))
        return {QStringLiteral("DEPOSIT"), QStringLiteral("ADJUSTMENT")};
    return {QStringLiteral("EXPENSE"), QStringLiteral("PAYOUT"), QStringLiteral("WITHDRAWAL"),
            QStringLiteral("ADJUSTMENT")};
}

CashMovementDialog::CashMovementDialog(QWidget* parent, std::optional<CashMovementFormResult> kept)
    : DraftDialog(parent, QStringLiteral("Cash In / Out"), QStringLiteral("Record"), std::move(kept))
{
    setObjectName(QStringLiteral("cash_movement_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("cash_movement_submit_button"));

    // The style sits on the toggle's own widget, so its general QPushButton rules do not reach the
    // dialog's other buttons. With the keyboard focus the border grows from 1 to 2 pixels and the
    // padding shrinks from 8 to 7, so the total stays 9 and the button does not jump.
    auto* toggle = new QWidget(this);
    toggle->setObjectName(QStringLiteral("cash_movement_direction_toggle"));
    // The chosen direction stays marked in its colour: cash out rose, cash in green.
    toggle->setStyleSheet(
        QStringLiteral("QPushButton { padding: 8px; border: 1px solid %1; border-radius: 8px; background: %2; }"
                       "#cash_movement_direction_out:checked { background: %3; color: %4; border-color: %5;"
                       " font-weight: 600; }"
                       "#cash_movement_direction_in:checked { background: %6; color: %7; border-color: %8;"
                       " font-weight: 600; }"
                       "QPushButton[keyFocus=\"true\"] { border: 2px solid %9; padding: 7px; }")
            .arg(AppColors::border.name(), AppColors::surface.name(), AppColors::errorContainer.name(),
                 AppColors::onErrorContainer.name(), AppColors::error.name(), AppColors::successLight.name(),
                 AppColors::successText.name(), AppColors::success.name(), AppColors::mainText.name()));
    m_out = segment(QStringLiteral("Cash Out"), "cash_movement_direction_out", toggle);
    m_in = segment(QStringLiteral("Cash In"), "cash_movement_direction_in", toggle);
    auto* segments = new QButtonGroup(toggle);
    segments->setExclusive(true);
    segments->addButton(m_out);
    segments->addButton(m_in);
    auto* toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(0);
    toggleRow->addWidget(m_out, 1);
    toggleRow->addWidget(m_in, 1);
    // These listen to clicked, which setChecked() does not emit, so setDirection() can mark the
    // buttons without calling itself again.
    connect(m_out, &QPushButton::clicked, this, [this] { setDirection(QLatin1String(CashMovement::directionOut)); });
    connect(m_in, &QPushButton::clicked, this, [this] { setDirection(QLatin1String(CashMovement::directionIn)); });

    m_type = new DropDown(this);
    m_type->setObjectName(QStringLiteral("cash_movement_type_dropdown"));
    m_type->setAccessibleName(QStringLiteral("Type"));
    auto* typeLabel = new QLabel(QStringLiteral("Type"), this);
    AppTheme::setKind(typeLabel, Kind::fieldLabel);
    typeLabel->setBuddy(m_type);

    auto* amount = new LabelledField(QStringLiteral("Amount"), QStringLiteral("currency_rupee"), this);
    m_amount = amount->edit();
    m_amount->setObjectName(QStringLiteral("cash_movement_amount_field"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* reason = new LabelledField(QStringLiteral("Reason / note"), QStringLiteral("edit_note"), this);
    m_reason = reason->edit();
    m_reason->setObjectName(QStringLiteral("cash_movement_reason_field"));

    content()->addWidget(toggle);
    content()->addWidget(typeLabel);
    content()->addWidget(m_type);
    content()->addWidget(amount);
    content()->addWidget(reason);

    // The direction has to be set first, kept or not: it fills the type list, which the kept type
    // is then looked up in. A kept type that the direction does not offer gives -1 from
    // findText(), raised to 0, the first type.
    const std::optional<CashMovementFormResult>& filled = refill();
    setDirection(filled ? filled->direction : QString::fromLatin1(CashMovement::directionOut));
    if (filled) {
        m_type->setCurrentIndex(std::max(0, int(m_type->findText(filled->movementType))));
        m_amount->setText(amountFieldText(filled->amount));
        m_reason->setText(filled->reason);
    }
    m_amount->setFocus();
}

QString CashMovementDialog::movementType() const
{
    return m_type->currentText();
}

// Keeps the chosen type if the new direction offers it too. From "OUT" with ADJUSTMENT at index 3,
// a switch to "IN" finds it at index 1; with EXPENSE the search gives -1, which becomes 0,
// DEPOSIT.
void CashMovementDialog::setDirection(const QString& direction)
{
    // Read before the list is cleared below, which would lose the choice. On the first call the
    // list is empty, so the first type is taken.
    const QString kept = m_type->currentText();
    m_direction = direction;
    const bool in = direction == QLatin1String(CashMovement::directionIn);
    // In an exclusive group the marked button cannot be unchecked directly; checking the other one
    // does it. Setting both therefore ends right in either direction.
    m_in->setChecked(in);
    m_out->setChecked(!in);
    const QStringList types = typesFor(direction);
    m_type->clear();
    m_type->addItems(types);
    m_type->setCurrentIndex(std::max(0, int(types.indexOf(kept))));
}

CashMovementDialog::Result CashMovementDialog::answer() const
{
    // The values follow the field order of CashMovementFormResult. Type and direction are both
    // strings, so swapping them would still compile.
    return {movementType(), m_direction, parseTypedAmount(m_amount->text()).value_or(Decimal()),
            m_reason->text().trimmed()};
}

QString CashMovementDialog::check()
{
    const std::optional<Decimal> amount = parseTypedAmount(m_amount->text());
    // Zero is refused here, unlike in the opening and closing amounts, because a movement of
    // nothing records nothing. The complaint is returned as the check's text and not set under the
    // field.
    if (!amount || amount->sign() <= 0)
        return QStringLiteral("Enter a valid amount greater than zero");
    return {};
}

}  // namespace trovel

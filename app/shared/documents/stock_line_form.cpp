/*
 * Builds the shared stock line form and keeps its state, while a derived form supplies the texts,
 * the checks and the result. The constructor lays out the cards from the look, and fill can then
 * load an existing line. Texts and quality live in their widgets, but the two dates live in
 * members, so each change to them is followed by showDates. The save button leads to the derived
 * save, which can read the fields through the typed-number functions and report a failed check
 * with showError.
 */
#include "shared/documents/stock_line_form.h"

#include "core/async/detach.h"
#include "core/format/date_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/date_picker.h"
#include "core/ui/first_show.h"
#include "core/ui/navigator.h"
#include "core/widgets/button_text.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/tappable_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Hands its second label back through subtitle, created empty, so that showDates can rewrite it
// later. The label's object name is the tile's key with "_text" added.
TappableCard* dateTile(const QString& title, const QString& key, QLabel*& subtitle, QWidget* parent)
{
    auto* tile = new TappableCard(parent);
    tile->setObjectName(key);
    tile->setAccessibleName(title);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledLabel(title, 14, QFont::DemiBold, AppColors::mainText, tile));
    subtitle = styledLabel(QString(), 13, QFont::Normal, AppColors::secondaryText, tile);
    subtitle->setObjectName(key + QStringLiteral("_text"));
    texts->addWidget(subtitle);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("event"), AppColors::primary, 22, tile));
    row->addLayout(texts, 1);
    return tile;
}

// Adds the whole labelled field to the layout but returns only the inner edit, which is what the
// form reads and fills.
QLineEdit* numberField(const QString& label, const QString& key, const QString& icon, QVBoxLayout* into,
                       QWidget* parent)
{
    auto* field = new LabelledField(label, icon, parent);
    field->edit()->setObjectName(key);
    field->edit()->setAccessibleName(label);
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    into->addWidget(field);
    return field->edit();
}

// Hands the card's layout back through column for the caller to fill. An empty title adds no
// heading row.
CardFrame* titledCard(const QString& title, QVBoxLayout*& column, QWidget* parent)
{
    auto* card = new CardFrame(parent);
    column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(12);
    if (!title.isEmpty())
        column->addWidget(styledLabel(title, 12, QFont::Bold, AppColors::secondaryText, card));
    return card;
}

}  // namespace

// The order matters beyond display: the first entry is the fallback in qualityStatus and the one
// fill selects for an unknown status.
QStringList stockQualityStatuses()
{
    return {QStringLiteral("ACCEPTED"), QStringLiteral("REJECTED"), QStringLiteral("DAMAGED"),
            QStringLiteral("QUARANTINE")};
}

std::optional<Decimal> typedNumber(const QLineEdit* field)
{
    return Decimal::parse(field->text().trimmed());
}

// Zero is the only difference from typedNotBelowZero: "0" gives none here and 0 there, while "-1"
// gives none in both.
std::optional<Decimal> typedAboveZero(const QLineEdit* field)
{
    const std::optional<Decimal> number = typedNumber(field);
    return number && number->sign() > 0 ? number : std::nullopt;
}

std::optional<Decimal> typedNotBelowZero(const QLineEdit* field)
{
    const std::optional<Decimal> number = typedNumber(field);
    return number && number->sign() >= 0 ? number : std::nullopt;
}

// Widgets are added to the column in display order, so moving an addWidget call moves the widget
// on screen.
StockLineForm::StockLineForm(const StockLineFormLook& look, QWidget* parent) : QWidget(parent), m_look(look)
{
    AppTheme::fillBackground(this);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_errorBox = new FailureBox(QStringLiteral("stock_line_error_box"), FailureBox::Retry::none,
                                inlineFailureLook(), content);

    QVBoxLayout* batchColumn = nullptr;
    CardFrame* batchCard = titledCard(look.batchCardTitle, batchColumn, content);
    auto* batchField = new LabelledField(look.batchLabel, QStringLiteral("qr_code"), batchCard);
    m_batch = batchField->edit();
    m_batch->setObjectName(look.batchKey);
    m_batch->setAccessibleName(look.batchLabel);
    batchColumn->addWidget(batchField);
    m_manufactureTile = dateTile(look.manufactureLabel, look.manufactureKey, m_manufactureText, batchCard);
    m_expiryTile = dateTile(look.expiryLabel, look.expiryKey, m_expiryText, batchCard);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    tiles->addWidget(m_manufactureTile, 1);
    tiles->addWidget(m_expiryTile, 1);
    batchColumn->addLayout(tiles);

    // Starts as the batch card's layout, and titledCard redirects it only when there is a pricing
    // title. Without one, quantity, price and quality follow the dates in the same card.
    QVBoxLayout* pricingColumn = batchColumn;
    CardFrame* pricingCard = nullptr;
    if (!look.pricingCardTitle.isEmpty())
        pricingCard = titledCard(look.pricingCardTitle, pricingColumn, content);
    // The parent has to be the card that owns pricingColumn, as a Qt layout manages widgets of its
    // own parent widget.
    QWidget* pricingParent = pricingCard ? static_cast<QWidget*>(pricingCard) : batchCard;
    m_quantity = numberField(look.quantityLabel, look.quantityKey, QStringLiteral("inventory_2"), pricingColumn,
                             pricingParent);
    m_price = numberField(look.priceLabel, look.priceKey, QStringLiteral("currency_rupee"), pricingColumn,
                          pricingParent);
    auto* qualityCaption = new QLabel(QStringLiteral("Quality status"), pricingParent);
    AppTheme::setKind(qualityCaption, Kind::fieldLabel);
    m_quality = new DropDown(pricingParent);
    m_quality->setObjectName(look.qualityKey);
    m_quality->setAccessibleName(QStringLiteral("Quality status"));
    m_quality->addItems(stockQualityStatuses());
    qualityCaption->setBuddy(m_quality);
    pricingColumn->addWidget(qualityCaption);
    pricingColumn->addWidget(m_quality);

    // This test and its opposite below the cards place the error box exactly once.
    if (look.errorAboveCards)
        column->addWidget(m_errorBox);
    column->addWidget(batchCard);
    if (pricingCard)
        column->addWidget(pricingCard);
    if (!look.errorAboveCards)
        column->addWidget(m_errorBox);
    // An empty slot reserved before the save button, so sections a derived form adds later still
    // land above it.
    m_sections = new QVBoxLayout;
    m_sections->setSpacing(14);
    column->addLayout(m_sections);

    auto* saveButton = new QPushButton(literalButtonText(look.saveLabel), content);
    saveButton->setObjectName(look.saveKey);
    AppTheme::setKind(saveButton, Kind::filled);
    saveButton->setMinimumHeight(48);
    column->addWidget(saveButton);
    column->addStretch(1);

    auto* scroll = new CentredScrollPage(content, 760, this, ColumnPlace::top);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(look.title, this));
    layout->addWidget(scroll, 1);

    // The slot cannot await, so the picker's task is detached, and pickDate itself must cope with
    // the form closing meanwhile.
    connect(m_manufactureTile, &TappableCard::tapped, this, [this] { detach(pickDate(false)); });
    connect(m_expiryTile, &TappableCard::tapped, this, [this] { detach(pickDate(true)); });
    // Goes through a lambda run on click, when the derived form is complete; save is pure virtual
    // and must not be called from this constructor.
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });

    m_errorBox->hide();
    // The date labels were created empty; this gives them the unset text.
    showDates();
    setFocusProxy(m_batch);
    focusFirstFieldOnFirstShow(this);
}

QString StockLineForm::batchText() const
{
    return m_batch->text().trimmed();
}

// Falls back to ACCEPTED when the drop-down has no current text, so the result is not empty.
QString StockLineForm::qualityStatus() const
{
    const QString chosen = m_quality->currentText();
    return chosen.isEmpty() ? stockQualityStatuses().first() : chosen;
}

QCoro::Task<> StockLineForm::pickDate(bool expiry)
{
    // The form may be destroyed while the picker is open. The pointer then turns null, and it is
    // checked before any member is touched again.
    QPointer<StockLineForm> self(this);
    const QDate today = Clock::today();
    // With today at 10 June 2025 the range runs from 1 January 2015 to 1 January 2040.
    const QDate first(today.year() - 10, 1, 1);
    const QDate last(today.year() + 15, 1, 1);
    // Refers to a member of the form, so it is read only before the wait; afterwards the member is
    // chosen anew.
    const std::optional<QDate>& current = expiry ? m_expiry : m_manufacture;
    // The qualifier is needed because this method hides the free function of the same name. With
    // no date set, the picker starts at today.
    const std::optional<QDate> picked = co_await trovel::pickDate(this, current.value_or(today), first, last);
    // Leaving the picker without a choice keeps the earlier date.
    if (!picked || !Navigator::stillOpen(self))
        co_return;
    (expiry ? m_expiry : m_manufacture) = *picked;
    showDates();
}

void StockLineForm::fill(const QString& batch, const QString& quantity, const QString& price,
                         std::optional<QDate> manufacture, std::optional<QDate> expiry, const QString& quality)
{
    m_batch->setText(batch);
    m_quantity->setText(quantity);
    m_price->setText(price);
    m_manufacture = manufacture;
    m_expiry = expiry;
    // findText matches exactly, including case, and gives -1 for a status not in the list, which
    // becomes index 0, ACCEPTED.
    const int index = m_quality->findText(quality);
    m_quality->setCurrentIndex(index < 0 ? 0 : index);
    // The dates were set directly in the members, so the tiles still show the old ones until this
    // runs.
    showDates();
}

void StockLineForm::addSection(QWidget* section)
{
    m_sections->addWidget(section);
}

// The text is kept in m_error as well, since errorText answers from there and not from the box.
void StockLineForm::showError(const QString& text)
{
    m_error = text;
    m_errorBox->setMessage(text);
    m_errorBox->show();
}

// Rewrites both tiles whichever date changed. The colour is set along with the text, so a date
// picked later loses the paler look of the unset text.
void StockLineForm::showDates()
{
    const auto show = [this](QLabel* label, const std::optional<QDate>& date) {
        label->setText(date ? formatDate(*date) : m_look.unsetDateText);
        label->setStyleSheet(QStringLiteral("color: %1;")
                                 .arg((date ? AppColors::mainText : AppColors::secondaryText).name()));
    };
    show(m_manufactureText, m_manufacture);
    show(m_expiryText, m_expiry);
}

}  // namespace trovel

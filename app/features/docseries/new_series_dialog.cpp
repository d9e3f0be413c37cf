/*
 * Asks for the type, prefix, starting number and padding of a new series. The two numbers are
 * plain text fields, so check and answer both read them through wholeNumber: check refuses what is
 * no number or out of range, and answer then turns the same text into the result.
 */
#include "features/docseries/new_series_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/labelled_field.h"
#include "features/docseries/document_series.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

namespace trovel {

namespace {

// Digits only, and small enough for a 64-bit integer; "1.5", "-3" or twenty digits are none.
std::optional<std::int64_t> wholeNumber(const QString& text)
{
    // The pattern is needed besides toLongLong, which would also accept a sign, as in "-3" or
    // "+3".
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    // 9223372036854775807 is the largest number that fits; one more leaves fits false and gives
    // none. Leading zeros do no harm: "007" is 7.
    bool fits = false;
    const qlonglong value = trimmed.toLongLong(&fits);
    return fits ? std::optional<std::int64_t>(value) : std::nullopt;
}

// Returns the inner line edit, the part the dialog reads later; the field around it is held by the
// dialog and its layout.
QLineEdit* addField(QWidget* dialog, QVBoxLayout* content, const QString& label, const QString& icon,
                    const char* key)
{
    auto* field = new LabelledField(label, icon, dialog);
    field->edit()->setObjectName(QLatin1String(key));
    content->addWidget(field);
    return field->edit();
}

}  // namespace

NewSeriesDialog::NewSeriesDialog(QWidget* parent, std::optional<NewSeriesResult> kept)
    : DraftDialog(parent, QStringLiteral("Add Document Series"), QStringLiteral("Add"), std::move(kept))
{
    setObjectName(QStringLiteral("new_series_dialog"));
    setMinimumWidth(420);
    submitButton()->setObjectName(QStringLiteral("new_series_submit_button"));

    m_type = new DropDown(this);
    m_type->setObjectName(QStringLiteral("new_series_document_type_dropdown"));
    m_type->setAccessibleName(QStringLiteral("Document Type"));
    // The types must be in the list before a draft's type can be selected further down.
    m_type->addItems(DocumentSeries::documentTypes);
    auto* typeLabel = new QLabel(QStringLiteral("Document Type"), this);
    AppTheme::setKind(typeLabel, Kind::fieldLabel);
    typeLabel->setBuddy(m_type);
    content()->addWidget(typeLabel);
    content()->addWidget(m_type);

    m_prefix = addField(this, content(), QStringLiteral("Prefix (e.g. INV-2627-)"), QStringLiteral("tag"),
                        "new_series_prefix_field");
    m_start = addField(this, content(), QStringLiteral("Starting number"), QStringLiteral("pin"),
                       "new_series_starting_number_field");
    m_padding = addField(this, content(), QStringLiteral("Padding (digits, e.g. 5 → 00001)"),
                         QStringLiteral("format_list_numbered"), "new_series_padding_field");
    // The usual values go in first and a draft then overwrites them, so a form without a draft
    // starts at 1 with padding 5 and a blank prefix.
    m_start->setText(QStringLiteral("1"));
    m_padding->setText(QStringLiteral("5"));
    if (const std::optional<NewSeriesResult>& draft = refill()) {
        m_type->setCurrentText(draft->documentType);
        m_prefix->setText(draft->prefix);
        m_start->setText(QString::number(draft->startingNumber));
        m_padding->setText(QString::number(draft->padding));
    }
    // This is only a hint for on-screen keyboards. Other text can still be typed or pasted, which
    // is why check reads the numbers itself.
    m_start->setInputMethodHints(Qt::ImhDigitsOnly);
    m_padding->setInputMethodHints(Qt::ImhDigitsOnly);
    m_prefix->setFocus();
}

NewSeriesDialog::Result NewSeriesDialog::answer() const
{
    // The fallbacks 1 and 5 match the values the form starts with; they apply only to text that
    // check refuses.
    return {m_type->currentText(), m_prefix->text().trimmed(), wholeNumber(m_start->text()).value_or(1),
            wholeNumber(m_padding->text()).value_or(5)};
}

QString NewSeriesDialog::check()
{
    if (m_prefix->text().trimmed().isEmpty())
        return QStringLiteral("Prefix is required");
    const std::optional<std::int64_t> start = wholeNumber(m_start->text());
    // Blank text and "0" get the same message: the first is no number, the second is below 1.
    if (!start || *start < 1)
        return QStringLiteral("Starting number must be at least 1");
    const std::optional<std::int64_t> padding = wholeNumber(m_padding->text());
    // "10" passes and "11" does not. The test for a number comes first, as the value may only be
    // read when there is one.
    if (!padding || *padding < 1 || *padding > 10)
        return QStringLiteral("Padding must be between 1 and 10");
    return {};
}

}  // namespace trovel

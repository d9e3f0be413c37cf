/*
 * Asks for a name and an optional local name and returns them trimmed. The constructor fills both
 * fields from a kept draft or the entry being edited, accept() holds the dialog open while the
 * name is blank, and answer() reads the fields afterwards, relying on that check for a non-empty
 * name.
 */
#include "features/products/master_data_name_dialog.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

QLineEdit* namedField(const QString& label, const QString& key, const QString& text, FormDialog* dialog)
{
    QLabel* caption = styledLabel(label, 13, QFont::Normal, AppColors::secondaryText, dialog);
    AppTheme::setKind(caption, Kind::fieldLabel);
    auto* field = new QLineEdit(text, dialog);
    field->setObjectName(key);
    caption->setBuddy(field);
    dialog->content()->addWidget(caption);
    dialog->content()->addWidget(field);
    return field;
}

}  // namespace

MasterDataNameDialog::MasterDataNameDialog(QWidget* parent, const QString& fieldKey, const QString& title,
                                           std::optional<NameAnswer> kept, std::optional<NameAnswer> entry)
    : DraftDialog(parent, title, entry ? QStringLiteral("Save") : QStringLiteral("Add"), std::move(kept))
{
    setObjectName(QStringLiteral("master_data_name_dialog"));
    setTitleIcon(entry ? QStringLiteral("edit") : QStringLiteral("add"), AppColors::primary);
    // A kept draft wins over the stored names: after a failed rename from "Rice" to "Red rice" the
    // field opens with "Red rice". The title icon and button text still follow entry alone.
    const std::optional<NameAnswer> start = refill() ? refill() : entry;
    m_name = namedField(QStringLiteral("Name"), fieldKey, start ? start->name : QString(), this);
    m_name->setPlaceholderText(QStringLiteral("Enter name"));
    m_localName = namedField(QStringLiteral("Local name (Tamil, optional)"), fieldKey + QStringLiteral("_local"),
                             start ? start->localName.value_or(QString()) : QString(), this);
    submitButton()->setObjectName(fieldKey + QStringLiteral("_submit"));
}

void MasterDataNameDialog::showEvent(QShowEvent* event)
{
    DraftDialog::showEvent(event);
    m_name->setFocus(Qt::OtherFocusReason);
}

QString MasterDataNameDialog::check()
{
    // No message is given for any input; the one rule, a non-blank name, is kept by accept().
    return QString();
}

void MasterDataNameDialog::accept()
{
    // A blank name is refused without a word: the dialog simply stays open.
    if (!m_name->text().trimmed().isEmpty())
        DraftDialog::accept();
}

NameAnswer MasterDataNameDialog::answer() const
{
    // A local name of only spaces becomes nullopt, so it compares equal to one never entered.
    const QString local = m_localName->text().trimmed();
    return {m_name->text().trimmed(), local.isEmpty() ? std::nullopt : std::optional(local)};
}

}  // namespace trovel

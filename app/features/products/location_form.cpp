/*
 * Runs the dialog that adds or edits a stock location. Whether m_location is set decides the mode,
 * and with it the title, the button text, the fields checked and the request sent. accept starts
 * save, which gathers the fields into a LocationDraft and gives it to sendDraft of the base along
 * with a function that makes the request. The PendingWrite passed in carries the draft of a failed
 * save to the next opening.
 */
#include "features/products/location_form.h"

#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/ui/dialogs.h"
#include "core/theme/app_theme.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/styled_label.h"
#include "features/products/location_admin_api.h"
#include "features/products/location_type.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

// Creates the location, or updates the one of id; the create's reply is not used, the list
// reads the stored location again.
QCoro::Task<> storeLocation(LocationAdminApi locations, std::optional<QString> id, LocationDraft draft, QString key)
{
    // The key matters only for a create; an update goes without one.
    if (id)
        co_await locations.update(*id, draft.name, draft.type);
    else
        co_await locations.create(draft.code, draft.name, draft.type, key);
}

}  // namespace

// The title is chosen before location is moved from, since the base is initialised ahead of
// m_location.
LocationForm::LocationForm(QWidget* parent, ApiClient& api, std::optional<LocationDetail> location,
                           PendingWrite<LocationDraft> write)
    : DraftDialog(parent, location ? QStringLiteral("Edit Location") : QStringLiteral("Add Location"), QString(),
                  std::move(write)),
      m_api(api),
      m_location(std::move(location))
{
    setObjectName(QStringLiteral("location_form"));
    setMinimumWidth(440);

    m_code = addField(QStringLiteral("Code (e.g. MAIN)"), QStringLiteral("location_code_field"), m_codeMessage);
    m_name = addField(QStringLiteral("Name"), QStringLiteral("location_name_field"), m_nameMessage);

    content()->addWidget(styledLabel(QStringLiteral("Type"), 13, QFont::DemiBold, AppColors::secondaryText, this));
    m_type = new DropDown(this);
    m_type->setObjectName(QStringLiteral("location_type_field"));
    for (const QString& code : locationTypeCodes())
        m_type->addItem(locationTypeLabel(code), code);
    content()->addWidget(m_type);

    m_error = styledLabel(QString(), 12, QFont::Normal, AppColors::error, this);
    m_error->setObjectName(QStringLiteral("location_form_error"));
    m_error->hide();
    content()->addWidget(m_error);

    submitButton()->setObjectName(QStringLiteral("location_save_button"));
    // Needs m_location, as the idle text differs between adding and editing.
    showSaveLabel(false);

    // A failed save's draft, else the location edited as it is.
    if (const std::optional<LocationDraft>& kept = refill()) {
        m_code->setText(kept->code);
        m_name->setText(kept->name);
    } else if (m_location) {
        m_code->setText(m_location->code);
        m_name->setText(m_location->name);
    }
    // The same order as for the texts: the kept draft, then the edited location, then nothing. A
    // kept draft's type wins even over the location's own.
    const QString type = refill() ? refill()->type : m_location ? m_location->type : QString();
    // A type that is none of the five stays one more entry.
    if (!type.isEmpty() && m_type->findData(type) < 0)
        m_type->addItem(type, type);
    // The lookup runs again because the entry may just have been added: findData gives -1 for an
    // unknown type before that and its new index after.
    if (!type.isEmpty())
        m_type->setCurrentIndex(m_type->findData(type));
    // The code is fixed once a location exists, so on edit the field only shows it, and the focus
    // goes to the name instead.
    m_code->setEnabled(!isEdit());
    (isEdit() ? m_name : m_code)->setFocus();
}

// Adds a caption, an input and its message label, in that order. The label is returned through
// message, which check later fills, so each call needs a pointer of its own.
QLineEdit* LocationForm::addField(const QString& label, const QString& key, QLabel*& message)
{
    content()->addWidget(styledLabel(label, 13, QFont::DemiBold, AppColors::secondaryText, this));
    auto* field = new QLineEdit(this);
    field->setObjectName(key);
    content()->addWidget(field);
    message = addFieldMessage(key + QStringLiteral("_message"));
    content()->addWidget(message);
    return field;
}

// isHidden tells whether the label itself was hidden, so the text is also found while the dialog
// is not on screen.
QString LocationForm::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

// Marks each faulty field in its own message, so a blank code and a blank name show together. The
// code is tested only when adding. The returned text stays empty, as there is no fault beyond the
// fields.
QString LocationForm::check()
{
    if (!isEdit() && m_code->text().trimmed().isEmpty())
        setFieldMessage(m_codeMessage, QStringLiteral("Code is required"));
    if (m_name->text().trimmed().isEmpty())
        setFieldMessage(m_nameMessage, QStringLiteral("Name is required"));
    return QString();
}

// Does not call the base, so pressing save alone does not close the dialog. A second press while a
// save is under way does nothing, which keeps one draft from being sent twice at once.
void LocationForm::accept()
{
    if (!isSending())
        detach(save());
}

// The base handles its own part first, then the button text follows the state.
void LocationForm::showSending(bool sending)
{
    DraftDialog::showSending(sending);
    showSaveLabel(sending);
}

void LocationForm::showSaveLabel(bool sending)
{
    submitButton()->setText(sending ? QStringLiteral("Saving…")
                                    : isEdit() ? QStringLiteral("Save Changes") : QStringLiteral("Create Location"));
}

QCoro::Task<> LocationForm::save()
{
    // On edit the code comes from the location and not from the disabled field. Trimming makes
    // "MAIN " and "MAIN" the same draft, so a stray space does not count as a change.
    const LocationDraft draft{isEdit() ? m_location->code : m_code->text().trimmed(), m_name->text().trimmed(),
                              m_type->currentData().toString()};
    const std::optional<QString> id = m_location ? std::optional(m_location->id) : std::nullopt;
    // The function holds copies and passes them on by value, so the request does not depend on
    // this frame's locals. The key is left as a parameter for sendDraft to supply.
    const auto post = [locations = LocationAdminApi(m_api), id, draft](QString key) {
        return storeLocation(locations, id, draft, std::move(key));
    };
    co_await sendDraft(draft, post, m_error);
}

// There is one entry for creates, as a new location has no id to tell drafts apart.
PendingWrite<LocationDraft> pendingLocationCreate(PendingWrites& writes)
{
    return writes.entry<LocationDraft>(QStringLiteral("location create"));
}

// The id is part of the entry, so a failed edit of one location does not refill the form of
// another.
PendingWrite<LocationDraft> pendingLocationUpdate(PendingWrites& writes, const QString& locationId)
{
    return writes.entry<LocationDraft>(QStringLiteral("location update"), locationId);
}

// Waits for the dialog to close and turns its result code into a bool.
QCoro::Task<bool> openLocationForm(QWidget* parent, ApiClient& api, std::optional<LocationDetail> location,
                                   PendingWrite<LocationDraft> write)
{
    co_return co_await showDialog(new LocationForm(parent, api, std::move(location), std::move(write))) ==
              QDialog::Accepted;
}

}  // namespace trovel

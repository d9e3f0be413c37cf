#include "features/products/location_form.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/theme/app_colors.h"
#include "core/ui/dialogs.h"
#include "core/ui/sent_write.h"
#include "core/theme/app_theme.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/styled_label.h"
#include "features/products/location_admin_api.h"
#include "features/products/location_type.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

QLabel* locationMessageLine(const QString& key, QWidget* parent)
{
    QLabel* line = styledLabel(QString(), 12, QFont::Normal, AppColors::error, parent);
    line->setObjectName(key);
    line->hide();
    return line;
}

void showLocationLine(QLabel* line, const QString& text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

}  // namespace

LocationForm::LocationForm(QWidget* parent, ApiClient& api, std::optional<LocationDetail> location,
                           PendingWrite<CreateDraft> create)
    : AppDialog(parent, location ? QStringLiteral("Edit Location") : QStringLiteral("Add Location")),
      m_api(api),
      m_location(std::move(location))
{
    if (!m_location)
        m_create.emplace(std::move(create));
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

    m_error = locationMessageLine(QStringLiteral("location_form_error"), this);
    content()->addWidget(m_error);

    m_save = addButton(QString(), Kind::filled);
    m_save->setObjectName(QStringLiteral("location_save_button"));
    // Enter in a field saves, as in the other forms.
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, [this] { detach(save()); });

    if (m_location) {
        m_code->setText(m_location->code);
        m_code->setEnabled(false);
        m_name->setText(m_location->name);
        if (m_type->findData(m_location->type) < 0)
            m_type->addItem(m_location->type, m_location->type);
        m_type->setCurrentIndex(m_type->findData(m_location->type));
        m_name->setFocus();
    } else {
        if (const std::optional<CreateDraft>& kept = m_create->refill()) {
            m_code->setText(kept->code);
            m_name->setText(kept->name);
            m_type->setCurrentIndex(m_type->findData(kept->type));
        }
        m_code->setFocus();
    }
    setSaving(false);
}

QLineEdit* LocationForm::addField(const QString& label, const QString& key, QLabel*& message)
{
    content()->addWidget(styledLabel(label, 13, QFont::DemiBold, AppColors::secondaryText, this));
    auto* field = new QLineEdit(this);
    field->setObjectName(key);
    content()->addWidget(field);
    message = locationMessageLine(key + QStringLiteral("_message"), this);
    content()->addWidget(message);
    return field;
}

void LocationForm::dismissed()
{
    if (m_create)
        m_create->cancelled();
}

QString LocationForm::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

bool LocationForm::validate()
{
    const bool codeMissing = !isEdit() && m_code->text().trimmed().isEmpty();
    const bool nameMissing = m_name->text().trimmed().isEmpty();
    showLocationLine(m_codeMessage, codeMissing ? QStringLiteral("Code is required") : QString());
    showLocationLine(m_nameMessage, nameMissing ? QStringLiteral("Name is required") : QString());
    return !codeMissing && !nameMissing;
}

void LocationForm::setSaving(bool saving)
{
    m_saving = saving;
    holdOpen(saving);
    m_save->setEnabled(!saving);
    m_save->setText(saving ? QStringLiteral("Saving…")
                           : isEdit() ? QStringLiteral("Save Changes") : QStringLiteral("Create Location"));
}

QCoro::Task<> LocationForm::save()
{
    if (m_saving || !validate())
        co_return;
    QPointer<LocationForm> self(this);
    setSaving(true);
    showLocationLine(m_error, QString());

    const QString name = m_name->text().trimmed();
    const QString type = m_type->currentData().toString();
    LocationAdminApi locations(m_api);
    std::optional<ApiError> refusal;
    if (isEdit()) {
        const SentWrite<void> sent = co_await sendWrite(locations.update(m_location->id, name, type));
        refusal = sent.refusal;
    } else {
        const CreateDraft draft{m_code->text().trimmed(), name, type};
        std::optional<PendingSend> sending = m_create->send(draft);
        if (!sending) {
            setSaving(false);
            co_return;
        }
        QCoro::Task<LocationDetail> write = locations.create(draft.code, draft.name, draft.type, sending->key());
        const SentWrite<LocationDetail> sent = co_await sendWrite(std::move(write));
        refusal = sent.refusal;
        if (sent.taken())
            sending->succeeded();
    }
    if (!self)
        co_return;
    if (!refusal) {
        accept();
        co_return;
    }
    setSaving(false);
    showLocationLine(m_error, refusal->message());
}

QCoro::Task<bool> openLocationForm(QWidget* parent, ApiClient& api, std::optional<LocationDetail> location,
                                   PendingWrite<LocationForm::CreateDraft> create)
{
    co_return co_await showDialog(new LocationForm(parent, api, std::move(location), std::move(create))) ==
              QDialog::Accepted;
}

}  // namespace trovel

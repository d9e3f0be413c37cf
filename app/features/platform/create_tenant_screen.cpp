/*
 * Builds the new tenant form, checks it and sends it as one create request. The constructor lays
 * out the fields and puts back a kept draft; a button press runs submit(), which goes through
 * check(), draft() and the pending form's send() before it awaits the write. The pending form
 * outlives a single opening of the screen in its effect, so the busy state is taken from both
 * m_submitting and m_create.inFlight(). applyState() is the one place that turns this state and
 * m_errorText into what is shown. Success closes the screen with true, a refusal leaves it open
 * with the message.
 */
#include "features/platform/create_tenant_screen.h"

#include "core/async/detach.h"
#include "core/layout/responsive_context.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/refilled_field.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/section_card.h"
#include "core/widgets/styled_label.h"
#include "features/platform/platform_api.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/tenant_plan_codes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The widest the form grows. In a 1000 pixel holder with margins of 24, 952 remain, so the form
// takes 680 and is centred with 136 to spare on each side.
constexpr int formWidthLimit = 680;
const QColor ownerIndigo = QColor::fromRgba(0xFF4F46E5);

}  // namespace

// The pending entry is looked up by the name "tenant create", so each opening of this screen asks
// for the same one. That is how a draft or a running create from an earlier opening can be found
// here.
CreateTenantScreen::CreateTenantScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_create(services.platformApiClient().pendingWrites().entry<NewTenant>(QStringLiteral("tenant create")))
{
    AppTheme::fillBackground(this);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("create_tenant_form"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    m_centring = new QHBoxLayout(holder);
    auto* form = new QWidget(holder);
    form->setMaximumWidth(formWidthLimit);
    m_centring->addWidget(form);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* business = new SectionCard(QStringLiteral("storefront"), QStringLiteral("Business Details"),
                                     QStringLiteral("Legal identity and address for this client."), form);
    m_legalName = addField(business, business->body(), QStringLiteral("Legal Name"), QStringLiteral("business"),
                           QStringLiteral("tenant_legal_name_field"), true);
    m_tradeName = addField(business, business->body(), QStringLiteral("Trade Name (optional)"),
                           QStringLiteral("storefront"), QStringLiteral("tenant_trade_name_field"), false);
    m_address = addField(business, business->body(), QStringLiteral("Address"), QStringLiteral("location_on"),
                         QStringLiteral("tenant_address_field"), true);
    auto* place = new QHBoxLayout;
    place->setSpacing(12);
    // City and state each get a column of their own, so a field's message appears right under that
    // field. The equal stretch of 1 shares the row's width evenly between them.
    auto* cityColumn = new QVBoxLayout;
    auto* stateColumn = new QVBoxLayout;
    place->addLayout(cityColumn, 1);
    place->addLayout(stateColumn, 1);
    business->body()->addLayout(place);
    m_city = addField(business, cityColumn, QStringLiteral("City"), QStringLiteral("location_city"),
                      QStringLiteral("tenant_city_field"), true);
    m_stateCode = addField(business, stateColumn, QStringLiteral("State Code"), QStringLiteral("map"),
                           QStringLiteral("tenant_state_code_field"), true);
    auto* contact = new QHBoxLayout;
    contact->setSpacing(12);
    auto* phoneColumn = new QVBoxLayout;
    auto* emailColumn = new QVBoxLayout;
    contact->addLayout(phoneColumn, 1);
    contact->addLayout(emailColumn, 1);
    business->body()->addLayout(contact);
    m_phone = addField(business, phoneColumn, QStringLiteral("Phone (optional)"), QStringLiteral("phone"),
                       QStringLiteral("tenant_phone_field"), false);
    m_phone.edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = addField(business, emailColumn, QStringLiteral("Email (optional)"), QStringLiteral("email"),
                       QStringLiteral("tenant_email_field"), false);
    m_email.edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    business->body()->addWidget(styledLabel(QStringLiteral("Plan"), 12, QFont::DemiBold, AppColors::secondaryText, business));
    m_plan = new DropDown(business);
    m_plan->setObjectName(QStringLiteral("tenant_plan_field"));
    m_plan->setAccessibleName(QStringLiteral("Plan"));
    // The code is stored as the item's data as well as its text. draft() and fill() work with the
    // data, so the visible text could change without altering what is sent.
    for (const QString& code : tenantPlanCodes())
        m_plan->addItem(code, code);
    business->body()->addWidget(m_plan);
    column->addWidget(business);

    auto* owner = new SectionCard(QStringLiteral("person_add"), QStringLiteral("First Owner Login"),
                                  QStringLiteral("This account gets every permission — the client’s first user."), form,
                                  ownerIndigo);
    m_ownerName = addField(owner, owner->body(), QStringLiteral("Owner Display Name"), QStringLiteral("badge"),
                           QStringLiteral("tenant_owner_name_field"), true);
    m_ownerUsername = addField(owner, owner->body(), QStringLiteral("Owner Username"), QStringLiteral("person"),
                               QStringLiteral("tenant_owner_username_field"), true);
    m_ownerPassword = addField(owner, owner->body(), QStringLiteral("Owner Password"), QStringLiteral("lock"),
                               QStringLiteral("tenant_owner_password_field"), true);
    column->addWidget(owner);

    m_error = new FailureBox(QStringLiteral("create_tenant_error"), FailureBox::Retry::none,
                             inlineFailureLook(QString()), form);
    column->addWidget(m_error);
    m_createButton = new BusyButton(QStringLiteral("Create Tenant"), Kind::filled, form);
    m_createButton->setObjectName(QStringLiteral("create_tenant_submit"));
    connect(m_createButton, &QPushButton::clicked, this, [this] { detach(submit()); });
    column->addWidget(m_createButton);
    column->addStretch(1);
    scroll->setWidget(holder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTitleBar(QStringLiteral("New Tenant"), this));
    layout->addWidget(scroll, 1);

    // The default comes before the refill, so a kept draft's state code replaces it, even when
    // that one is blank.
    m_stateCode.edit->setText(QStringLiteral("TN"));
    if (m_create.refill())
        fill(*m_create.refill());
    // Reopened while a create is still out, the form shows it busy until its outcome.
    m_create.followFlight(this, [this](bool) { applyState(); });
    setFocusProxy(m_legalName.edit);
    focusFirstFieldOnFirstShow(this);
}

// Runs on every close, after a successful create as well as after the user leaves the form, so the
// pending form has to tell these cases apart itself.
CreateTenantScreen::~CreateTenantScreen()
{
    m_create.closedUnsaved();
}

// The margins are set here as well as on resize, because the constructor runs before the screen
// stands in its window.
void CreateTenantScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyWidth();
}

void CreateTenantScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

void CreateTenantScreen::applyWidth()
{
    // Measured on the window the screen stands in, once it stands in one.
    const int margin = ResponsiveContext(this).responsive(24, 16);
    m_centring->setContentsMargins(margin, margin, margin, margin);
}

// Adds one labelled field to the given layout, with a hidden message label under it if it is
// required. An optional field returns a null message, and check() writes to the message without
// testing it, so a field added to its checks must be created as required.
CreateTenantScreen::Field CreateTenantScreen::addField(QWidget* card, QBoxLayout* into, const QString& label,
                                                      const QString& icon, const QString& key, bool required)
{
    auto* field = new LabelledField(label, icon, card);
    field->edit()->setObjectName(key);
    into->addWidget(field);
    QLabel* message = nullptr;
    if (required) {
        message = styledLabel(QString(), 12, QFont::Normal, AppColors::error, card);
        message->setObjectName(key + QStringLiteral("_message"));
        // Hidden explicitly, so it does not appear with its parent and the layout reserves no room
        // for it until check() shows it.
        message->hide();
        into->addWidget(message);
    }
    // The key decides that the text is masked, so renaming the password field's key means changing
    // it here too.
    if (key == QLatin1String("tenant_owner_password_field"))
        field->setObscured(true);
    return {field->edit(), message};
}

void CreateTenantScreen::fill(const NewTenant& draft)
{
    m_legalName.edit->setText(draft.legalName);
    m_tradeName.edit->setText(draft.tradeName);
    m_address.edit->setText(draft.addressLine1);
    m_city.edit->setText(draft.city);
    m_stateCode.edit->setText(draft.stateCode);
    m_phone.edit->setText(draft.phone);
    m_email.edit->setText(draft.email);
    // findData() gives -1 for a plan code that is not in the list, and the max turns that into 0,
    // which selects the first plan instead of none.
    m_plan->setCurrentIndex(std::max(0, m_plan->findData(draft.planCode)));
    m_ownerName.edit->setText(draft.ownerName);
    m_ownerUsername.edit->setText(draft.ownerUsername);
    m_ownerPassword.edit->setText(draft.ownerPassword);
    replaceOnFirstEdit(m_ownerPassword.edit);
}

// Goes through all the checked fields without stopping at the first failure, so the user sees
// every message at once. A field that has been corrected gets an empty text, which hides its
// earlier message.
bool CreateTenantScreen::check()
{
    bool passes = true;
    const auto show = [&passes](const Field& field, const QString& text) {
        field.message->setText(text);
        field.message->setVisible(!text.isEmpty());
        if (!text.isEmpty())
            passes = false;
    };
    for (const Field* field : {&m_legalName, &m_address, &m_city, &m_stateCode, &m_ownerName, &m_ownerUsername})
        show(*field, field->edit->text().trimmed().isEmpty() ? QStringLiteral("Required") : QString());
    // The password is measured as typed, spaces included: 7 characters fail and 8 pass. The number
    // in the message is written out, so it must change along with minimumPasswordLength.
    show(m_ownerPassword, m_ownerPassword.edit->text().size() < minimumPasswordLength
                              ? QStringLiteral("At least 8 characters")
                              : QString());
    return passes;
}

NewTenant CreateTenantScreen::draft() const
{
    NewTenant tenant;
    tenant.legalName = m_legalName.edit->text().trimmed();
    tenant.tradeName = m_tradeName.edit->text().trimmed();
    tenant.addressLine1 = m_address.edit->text().trimmed();
    tenant.city = m_city.edit->text().trimmed();
    tenant.stateCode = m_stateCode.edit->text().trimmed();
    tenant.phone = m_phone.edit->text().trimmed();
    tenant.email = m_email.edit->text().trimmed();
    tenant.planCode = m_plan->currentData().toString();
    tenant.ownerUsername = m_ownerUsername.edit->text().trimmed();
    // Not trimmed, unlike the other text fields, since spaces may be part of a password. This
    // matches the length that check() measured.
    tenant.ownerPassword = m_ownerPassword.edit->text();
    tenant.ownerName = m_ownerName.edit->text().trimmed();
    return tenant;
}

QCoro::Task<> CreateTenantScreen::submit()
{
    // m_submitting covers this screen's own send, inFlight() also one begun before the form was
    // reopened. check() comes last, so a press during a send leaves the field messages as they
    // are.
    if (m_submitting || m_create.inFlight() || !check())
        co_return;
    // Taken before the wait, because the screen can be closed and destroyed while the write is
    // out.
    QPointer<CreateTenantScreen> self(this);
    // One snapshot serves both send() and the request, so the draft that is kept and the one that
    // is sent are the same whatever is typed meanwhile.
    const NewTenant tenant = draft();
    m_errorText.reset();
    std::optional<PendingSend> sending = m_create.send(tenant);
    if (!sending)
        co_return;
    WriteOptions<QString> options;
    options.refusal = RefusalShown::byScreen;
    options.busy = &m_submitting;
    options.showBusy = [this] { applyState(); };
    // The new tenant's id is not used here, so a reply that cannot be read is a tenant made all the same.
    QCoro::Task<QString> write = PlatformApi(m_services.platformApiClient()).createTenant(tenant, sending->key());
    options.sending.emplace(std::move(*sending));
    const SentWrite<QString> sent = co_await runWrite(this, std::move(write), std::move(options));
    // Nothing of the screen may be touched before this test: if it has gone, the members used
    // below have gone with it.
    if (!Navigator::stillOpen(self))
        co_return;
    if (!sent.taken()) {
        m_errorText = sent.refusal->message();
        applyState();
        co_return;
    }
    Navigator::popFrom(this, QVariant::fromValue(true));
}

// Safe to repeat, since it derives everything from the current state. The button stays busy while
// either source reports a send, so the end of one does not free it too early.
void CreateTenantScreen::applyState()
{
    m_error->setVisible(m_errorText.has_value());
    m_error->setMessage(m_errorText.value_or(QString()));
    m_createButton->setBusy(m_submitting || m_create.inFlight());
}

}  // namespace trovel

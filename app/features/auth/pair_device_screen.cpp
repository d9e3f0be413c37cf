/*
 * Builds the device registration form on top of the shared pairing page and runs the request
 * behind it. A click on the button starts registerDevice(), which clears the old error, reads both
 * fields, fetches the device UUID from secure storage and sends everything through runWrite(). A
 * refusal comes back to showError() and the form stays open for another try; an accepted
 * registration closes the screen.
 */
#include "features/auth/pair_device_screen.h"

#include "core/async/detach.h"
#include "core/devices/device_api.h"
#include "core/ids/uuid.h"
#include "core/services/app_services.h"
#include "core/session/secure_storage.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/labelled_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace trovel {

PairDeviceScreen::PairDeviceScreen(AppServices& services, QWidget* parent)
    : PairingPage({QStringLiteral("Register This Device"), QStringLiteral("app_registration"), AppColors::primary,
                   QStringLiteral("Device Registration"),
                   QStringLiteral("Ask your shop owner or manager to generate a pairing code from their device, "
                                  "then enter it below.")},
                  parent)
    , m_services(services)
    , m_code(new LabelledField(QStringLiteral("Pairing Code"), QStringLiteral("pin"), this))
    , m_name(new LabelledField(QStringLiteral("Name for this device"), QStringLiteral("tablet"), this))
    , m_error(new FailureBox(QStringLiteral("pair_device_error"), FailureBox::Retry::none, {}, this))
    , m_register(new BusyButton(QStringLiteral("Register Device"), Kind::filled, this))
{
    m_code->edit()->setObjectName(QStringLiteral("pairing_code_field"));
    m_code->edit()->setPlaceholderText(QStringLiteral("e.g. 7K89M"));
    // Only a hint to the on-screen keyboard: the text is not converted, so " 7k89m " is sent as
    // "7k89m".
    m_code->edit()->setInputMethodHints(Qt::ImhPreferUppercase);
    m_name->edit()->setObjectName(QStringLiteral("device_name_field"));
    m_name->edit()->setText(QStringLiteral("Counter Tablet"));
    // There is no message yet; from here on showError() alone decides whether the box is seen.
    m_error->hide();
    m_register->setObjectName(QStringLiteral("register_device_button"));

    // Adding a widget to the layout reparents it from this screen to the card's frame, and the
    // order of the calls is the order down the card.
    card()->addWidget(m_code);
    card()->addWidget(m_name);
    card()->addWidget(m_error);
    card()->addWidget(m_register);

    // Only the button registers: Enter in the fields starts nothing.
    connect(m_register, &QPushButton::clicked, this, [this] {
        // registerDevice() holds a BusyScope on this button while it runs, so a second click in
        // that time starts no second registration.
        if (!m_register->isBusy())
            detach(registerDevice());
    });
    focusOnFirstShow(this, m_code->edit());
}

QCoro::Task<> PairDeviceScreen::registerDevice()
{
    // Becomes null if the screen is deleted during the request, which is what the stillOpen()
    // check below relies on.
    QPointer<PairDeviceScreen> self(this);
    BusyScope busy(m_register);
    showError(QString());
    // What is typed goes as typed, apart from the blanks around it.
    const QString code = m_code->edit()->text().trimmed();
    // Both texts are copied before the first co_await, so typing during the request does not alter
    // what is sent.
    QString name = m_name->edit()->text().trimmed();
    // A name of blanks alone is empty after trimming and gets the fallback too.
    if (name.isEmpty())
        name = QStringLiteral("Unnamed Device");
    DeviceApi api(m_services.apiClient());
    const QString deviceUuid = co_await m_services.secureStorage().getOrCreateDeviceUuid();
    // With byScreen the refusal is this method's to show, which the branch below does. The last
    // UUID is made anew for each press, unlike deviceUuid, which comes from storage.
    const SentWrite<void> sent = co_await runWrite(this, api.registerDevice(code, deviceUuid, name, newUuidV4()),
                                                   WriteOptions<void>{.refusal = RefusalShown::byScreen});
    // Must come before m_error is touched again, as that box goes away with the screen.
    if (!Navigator::stillOpen(self))
        co_return;
    if (!sent.taken()) {
        showError(sent.refusal->message());
        co_return;
    }
    Navigator* navigator = Navigator::root();
    // pop() closes whichever screen is on top, so it is called only while that is this one.
    if (navigator && navigator->current() == self.data())
        navigator->pop(QVariant(true));
}

// An empty message both clears the box and hides it, so registerDevice() calls this with QString()
// to start afresh.
void PairDeviceScreen::showError(const QString& message)
{
    m_error->setMessage(message);
    m_error->setVisible(!message.isEmpty());
}

}  // namespace trovel

/*
 * Requests pairing codes and shows the latest one above a pill that counts down. generate() stores
 * the code and its expiry, starts the timer and calls tick() at once. tick() works out the time
 * left and passes on to showState(), which draws the page from the stored members. The time left
 * is measured against the expiry on each tick, not counted down, so late ticks do not add up to an
 * error.
 */
#include "features/auth/generate_pairing_code_screen.h"

#include "core/async/detach.h"
#include "core/devices/device_api.h"
#include "core/format/countdown_text.h"
#include "core/ids/uuid.h"
#include "core/services/app_services.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/copy_to_clipboard.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/pairing_code_box.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

namespace trovel {

namespace {

const QColor pillGrey = QColor::fromRgba(0xFFF1F5F9);

QString explanation()
{
    return QStringLiteral("On the new device, open the app and tap \"Register this device with a pairing code\", "
                          "then enter the code below.");
}

}  // namespace

GeneratePairingCodeScreen::GeneratePairingCodeScreen(AppServices& services, QWidget* parent)
    : PairingPage({QStringLiteral("Pair a New Device"), QStringLiteral("qr_code_scanner"), AppColors::secondary,
                   QStringLiteral("Generate Pairing Code"), explanation()},
                  parent)
    , m_services(services)
    , m_codeBox(new PairingCodeBox({QStringLiteral("pairing_code_box"), QStringLiteral("pairing_code_display")}, this))
    , m_countdownPill(new QLabel(this))
    , m_error(new FailureBox(QStringLiteral("pairing_code_error"), FailureBox::Retry::none, {}, this))
    , m_generate(new BusyButton(QStringLiteral("Generate Pairing Code"), Kind::filled, this))
{
    m_countdownPill->setObjectName(QStringLiteral("pairing_code_countdown"));
    m_countdownPill->setTextFormat(Qt::PlainText);
    m_countdownPill->setAlignment(Qt::AlignCenter);
    m_error->hide();
    m_generate->setObjectName(QStringLiteral("generate_code_button"));
    m_generate->setIcon(IconFont::icon(QStringLiteral("refresh"), AppColors::onPrimary, 20));

    card()->addWidget(m_codeBox);
    card()->addWidget(m_countdownPill, 0, Qt::AlignHCenter);
    card()->addWidget(m_error);
    card()->addWidget(m_generate);

    m_countdown.setInterval(std::chrono::seconds(1));
    connect(&m_countdown, &QTimer::timeout, this, &GeneratePairingCodeScreen::tick);
    connect(m_codeBox, &PairingCodeBox::tapped, this, &GeneratePairingCodeScreen::copyCode);
    // BusyScope in generate() marks the button busy, and this test keeps a click during that time
    // from requesting a second code.
    connect(m_generate, &QPushButton::clicked, this, [this] {
        if (!m_generate->isBusy())
            detach(generate());
    });
    // There is no code yet, so this hides the code box and the pill and sets the first button
    // text.
    showState();
}

QCoro::Task<> GeneratePairingCodeScreen::generate()
{
    // The screen can be closed and destroyed while the request is out. The pointer then becomes
    // null, and the stillOpen test after the await ends the coroutine before it reads a member.
    QPointer<GeneratePairingCodeScreen> self(this);
    // Declared outside the block so that the reply outlives the BusyScope: the button stops being
    // busy before showState() gives it a new text.
    std::optional<PairingCodeResult> issued;
    {
        BusyScope busy(m_generate);
        m_error->setMessage(QString());
        m_error->hide();
        // With byScreen a refusal is left to this method, which puts it in the error box below.
        const SentWrite<PairingCodeResult> sent =
            co_await runWrite(this, DeviceApi(m_services.apiClient()).generatePairingCode(newUuidV4()),
                              WriteOptions<PairingCodeResult>{.refusal = RefusalShown::byScreen});
        if (!Navigator::stillOpen(self))
            co_return;
        // A code shown before stays, with its countdown.
        if (!sent.reply) {
            // A missing reply has two causes: the write was taken but its answer could not be
            // read, or it was refused. The refusal is read only in the second case, so taken() has
            // to be tested first.
            m_error->setMessage(sent.taken() ? unreadableCodeText() : sent.refusal->message());
            m_error->show();
            co_return;
        }
        issued = sent.reply;
    }
    m_code = issued->code;
    m_expiry = issued->expiresAt;
    m_countdown.start();  // restarts the one timer, so the old countdown ends here
    // The timer first fires a full second later, and m_remainingMs may still be 0 from the start
    // or from an expired code. This call sets it and draws the new code at once.
    tick();
}

// With 90 seconds left differenceMs is 90000 and the countdown goes on. At 5 ms past the expiry it
// is -5, so the remainder is held at 0, the timer stops and the page turns to its expired form. At
// exactly 0 the page already shows as expired, and the timer stops on the next tick.
void GeneratePairingCodeScreen::tick()
{
    if (!m_expiry)
        return;
    const qint64 differenceMs = m_clock().msecsTo(*m_expiry);
    // A screen that is no longer open but still exists ends its own timer here and draws nothing
    // more.
    if (!Navigator::stillOpen(this)) {
        m_countdown.stop();
        return;
    }
    m_remainingMs = std::max<qint64>(differenceMs, 0);
    if (differenceMs < 0)
        m_countdown.stop();
    showState();
}

void GeneratePairingCodeScreen::copyCode()
{
    if (!m_code)
        return;
    copyToClipboard(*m_code, QStringLiteral("Code copied to clipboard"));
}

// Draws from the members alone, so it can be repeated freely. Once there is a code, m_remainingMs
// must be up to date, which is why tick() sets it before calling this.
void GeneratePairingCodeScreen::showState()
{
    m_codeBox->setVisible(m_code.has_value());
    m_countdownPill->setVisible(m_code.has_value());
    m_generate->setText(m_code ? QStringLiteral("Generate New Code") : QStringLiteral("Generate Pairing Code"));
    if (!m_code)
        return;
    const bool isExpired = expired();
    m_codeBox->setCode(*m_code, isExpired);
    m_countdownPill->setText(isExpired ? QStringLiteral("Expired — generate a new code") : expiresInText(m_remainingMs));
    const QColor text = isExpired ? AppColors::error : AppColors::secondaryText;
    const QColor background = isExpired ? AppColors::errorLight : pillGrey;
    // name() gives the colour as #rrggbb without its alpha, so the grey pill is written as
    // #f1f5f9.
    m_countdownPill->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 12px; padding: 4px 12px; font-size: 12px; "
                       "font-weight: 600; }")
            .arg(text.name(), background.name()));
}

}  // namespace trovel

/*
 * Fetches a tenant's pairing code and shows it until it runs out. One set of fields (code, expiry,
 * time left, error, busy flag) drives the whole dialog: generate() fills them after a server
 * reply, tick() works out the time left each second, and showState() alone turns them into visible
 * widgets. A change to these fields must therefore end in showState(). The first request starts on
 * its own after the first show; later ones come from the button that appears on expiry.
 */
#include "features/platform/pairing_code_dialog.h"

#include "core/async/detach.h"
#include "core/format/countdown_text.h"
#include "core/ids/uuid.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/copy_to_clipboard.h"
#include "core/ui/first_show.h"
#include "core/ui/write_step.h"
#include "core/widgets/pairing_code_box.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/spinner.h"
#include "core/widgets/styled_label.h"
#include "features/platform/platform_api.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace trovel {

PairingCodeDialog::PairingCodeDialog(PlatformApiClient& client, QString tenantId, QWidget* parent)
    : AppDialog(parent, QStringLiteral("Device Pairing Code")), m_client(client), m_tenantId(std::move(tenantId))
{
    setObjectName(QStringLiteral("platform_pairing_code_dialog"));
    setFixedWidth(340 + 48);
    content()->addWidget(styledLabel(QStringLiteral("Read this code to the tenant so they can register a new device."),
                                     14, QFont::Normal, AppColors::mainText, this));
    m_spinner = new Spinner(28, AppColors::primary, this);
    content()->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_error = new FailureBox(QStringLiteral("platform_pairing_code_error"), FailureBox::Retry::none,
                             inlineFailureLook(QString()), this);
    content()->addWidget(m_error);
    m_codeBox = new PairingCodeBox(
        {QStringLiteral("platform_pairing_code_copy"), QStringLiteral("platform_pairing_code_text"), 6, true}, this);
    connect(m_codeBox, &PairingCodeBox::tapped, this, [this] {
        if (m_code)
            copyToClipboard(*m_code, QStringLiteral("Code copied to clipboard"));
    });
    content()->addWidget(m_codeBox);
    m_expiry = new QLabel(this);
    m_expiry->setObjectName(QStringLiteral("platform_pairing_code_expiry"));
    m_expiry->setTextFormat(Qt::PlainText);
    m_expiry->setAlignment(Qt::AlignCenter);
    content()->addWidget(m_expiry, 0, Qt::AlignHCenter);

    m_regenerate = addButton(QStringLiteral("Generate New Code"), Kind::text);
    m_regenerate->setObjectName(QStringLiteral("platform_pairing_code_regenerate"));
    connect(m_regenerate, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            detach(generate());
    });
    QPushButton* close = addButton(QStringLiteral("Close"), Kind::filled);
    close->setObjectName(QStringLiteral("platform_pairing_code_close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_tick.setInterval(std::chrono::seconds(1));
    connect(&m_tick, &QTimer::timeout, this, &PairingCodeDialog::tick);
    connect(this, &QDialog::finished, &m_tick, &QTimer::stop);
    showState();
    // The zero timer lets the show event finish before the request starts; with the dialog as its
    // context, it does not fire once the dialog is destroyed.
    onFirstShow(this, [this] { QTimer::singleShot(0, this, [this] { detach(generate()); }); });
}

QString PairingCodeDialog::expiryText(qint64 remainingMs, const QDateTime& expiresAt)
{
    return expiresInText(remainingMs) + QStringLiteral(" (at ") + expiresAt.toLocalTime().toString(QStringLiteral("HH:mm")) +
           QStringLiteral(")");
}

QCoro::Task<> PairingCodeDialog::generate()
{
    // The dialog can be destroyed while the request is awaited, so self is checked before a member
    // is touched again.
    QPointer<PairingCodeDialog> self(this);
    m_errorText.reset();
    WriteOptions<PairingCodeResult> options;
    options.refusal = RefusalShown::byScreen;
    options.busy = &m_busy;
    options.showBusy = [this] { showState(); };
    // A new key per call makes each press a request of its own. The temporary PlatformApi ends
    // with this statement, which works because a QCoro task starts at once and the method reads
    // its client only before it first suspends.
    QCoro::Task<PairingCodeResult> write = PlatformApi(m_client).generateTenantPairingCode(m_tenantId, newUuidV4());
    const SentWrite<PairingCodeResult> sent = co_await runWrite(this, std::move(write), std::move(options));
    if (!self)
        co_return;
    // Two ways to fail: refused, with the refusal's own message, or taken but without a usable
    // reply. Neither touches m_code or m_expiresAt, so an earlier code and its expiry stay.
    if (!sent.taken() || !sent.reply) {
        m_errorText = sent.taken() ? unreadableCodeText() : sent.refusal->message();
        showState();
        co_return;
    }
    // A closed dialog must not restart the timer that the finished signal has stopped.
    if (!isVisible())
        co_return;
    m_code = sent.reply->code;
    m_expiresAt = sent.reply->expiresAt;
    // start() also revives a timer stopped by an earlier expiry; the direct tick() sets the time
    // left at once, before the first second passes.
    m_tick.start();
    tick();
}

void PairingCodeDialog::tick()
{
    if (!m_expiresAt)
        return;
    const qint64 differenceMs = Clock::now().msecsTo(*m_expiresAt);
    // Clamped at 0, the value expired() tests for. A difference of exactly 0 already shows as
    // expired while the timer runs on; the next tick, at about -1000, stops it.
    m_remainingMs = std::max<qint64>(differenceMs, 0);
    if (differenceMs < 0)
        m_tick.stop();
    showState();
}

void PairingCodeDialog::showState()
{
    m_spinner->setVisible(m_busy);
    m_error->setVisible(m_errorText.has_value());
    m_error->setMessage(m_errorText.value_or(QString()));
    m_codeBox->setVisible(m_code.has_value());
    m_expiry->setVisible(m_code.has_value());
    m_regenerate->setVisible(expired());
    m_regenerate->setEnabled(!m_busy);
    if (!m_code)
        return;
    const bool isExpired = expired();
    m_codeBox->setCode(*m_code, isExpired);
    const QString text = isExpired ? QStringLiteral("Expired — generate a new code") : expiryText(m_remainingMs, *m_expiresAt);
    m_expiry->setText(text);
    m_expiry->setAccessibleName(text);
    const QColor color = isExpired ? AppColors::error : AppColors::success;
    // An alpha of 31 out of 255 tints the background with about 12% of the text's own colour.
    m_expiry->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, 31); border-radius: 12px;"
                                           " padding: 4px 12px; font-size: 12px; font-weight: 600; }")
                                .arg(color.name())
                                .arg(color.red())
                                .arg(color.green())
                                .arg(color.blue()));
}

}  // namespace trovel

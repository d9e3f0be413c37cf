#include "features/eod/eod_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/apply_change.h"
#include "core/ui/ask_pending.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/kept_send.h"
#include "core/ui/load_page.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/error_box.h"
#include "core/widgets/screen_title_bar.h"
#include "core/widgets/spinner.h"
#include "features/eod/amount_dialog.h"
#include "features/eod/day_closed_dialog.h"
#include "features/eod/eod_amounts.h"
#include "features/eod/eod_cards.h"
#include "features/eod/reason_dialog.h"
#include "shared/eod/eod_api.h"

#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int eodColumnWidth = 720;
enum EodPage { eodLoadingPage, eodDayPage };

QPushButton* actionButton(const QString& text, const char* key, const char* kind, QWidget* parent)
{
    // A lone "&" would be read as a shortcut marker and vanish.
    auto* button = new QPushButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    button->setAccessibleName(text);
    button->setObjectName(QLatin1String(key));
    AppTheme::setKind(button, kind);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(46);
    return button;
}

const QString openingWrite = QStringLiteral("cash day opening");
const QString movementWrite = QStringLiteral("cash movement");
const QString closeWrite = QStringLiteral("cash day close");
const QString reopenWrite = QStringLiteral("cash day reopen");

// A write of today's cash day: a draft left from another day repeats nothing.
template <class Draft>
PendingWrite<Draft> dayWrite(AppServices& services, const QString& write)
{
    return services.authSession().pendingWrites().entry<Draft>(write, Clock::today().toString(Qt::ISODate));
}

bool asksForVarianceReason(const ApiError& error)
{
    return error.code() == QLatin1String("VALIDATION_ERROR") && error.message().contains(QStringLiteral("reason is required"));
}

}  // namespace

EodScreen::EodScreen(AppServices& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    AppTheme::fillBackground(this);

    auto* bar = new ScreenTitleBar(QStringLiteral("Cash Register (EOD)"), this);
    QToolButton* refresh =
        bar->addAction(QStringLiteral("refresh"), QStringLiteral("Refresh"), QStringLiteral("eod_refresh_button"));
    connect(refresh, &QToolButton::clicked, this, [this] { detach(load()); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, [this] { detach(load()); });

    // While a load runs the whole body is the spinner; its failure stands above the day read before.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(new CentredSpinner(m_pages));
    auto* column = new QWidget;
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(16, 16, 16, 24);
    m_column->setSpacing(14);
    m_error = new ErrorBox(QString(), ErrorBox::Retry::offered, column);
    m_error->setObjectName(QStringLiteral("eod_error"));
    connect(m_error, &ErrorBox::retryClicked, this, [this] { detach(load()); });
    m_column->addWidget(m_error);
    m_column->addStretch(1);
    m_pages->addWidget(new CentredScrollPage(column, eodColumnWidth, m_pages));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);

    detach(load());
}

namespace {

// The day as one load reads it: no session means no day is open.
struct CashDay {
    std::optional<EodSession> session;
    std::vector<CashMovement> movements;
};

QCoro::Task<CashDay> fetchDay(EodApi days, QPointer<QWidget> screen)
{
    CashDay day;
    bool notOpened = false;
    try {
        day.session = co_await days.getSession();
    } catch (const ApiError& error) {
        // Only the session's NOT_FOUND says no day is open; the movements' is a failure.
        if (error.code() != QLatin1String("NOT_FOUND"))
            throw;
        notOpened = true;
    }
    if (notOpened || !Navigator::stillOpen(screen))
        co_return day;
    day.movements = co_await days.listCashMovements();
    co_return day;
}

}  // namespace

QCoro::Task<> EodScreen::load()
{
    m_notOpened = false;
    // A failed load keeps the session shown before under the error.
    co_await m_load.load(fetchDay(EodApi(m_services.apiClient()), this), [this](CashDay day) {
        m_notOpened = !day.session;
        m_session = std::move(day.session);
        m_movements = std::move(day.movements);
    });
}

QCoro::Task<> EodScreen::openDay()
{
    QPointer<EodScreen> self(this);
    PendingWrite<Decimal> pending = dayWrite<Decimal>(m_services, openingWrite);
    const std::optional<Decimal> amount = co_await askPending(this, pending, [this](std::optional<Decimal> kept) {
        return askForm(new AmountDialog(this, QStringLiteral("Open Cash Drawer"), QStringLiteral("Opening cash float (₹)"),
                                        QStringLiteral("Open Session"), kept));
    });
    if (!amount)
        co_return;
    std::optional<PendingSend> sending = pending.send(*amount);
    if (!sending)
        co_return;
    QCoro::Task<QString> write = EodApi(m_services.apiClient()).openSession(*amount, sending->key());
    QCoro::Task<std::optional<SentWrite<QString>>> kept = sendKept(this, std::move(*sending), std::move(write));
    const std::optional<SentWrite<QString>> sent = co_await std::move(kept);
    if (sent && Navigator::stillOpen(self))
        co_await load();
}

QCoro::Task<> EodScreen::recordMovement()
{
    QPointer<EodScreen> self(this);
    PendingWrite<CashMovementFormResult> pending = dayWrite<CashMovementFormResult>(m_services, movementWrite);
    const std::optional<CashMovementFormResult> form =
        co_await askPending(this, pending, [this](std::optional<CashMovementFormResult> kept) {
            return askForm(new CashMovementDialog(this, kept));
        });
    if (!form)
        co_return;
    std::optional<PendingSend> sending = pending.send(*form);
    if (!sending)
        co_return;
    QCoro::Task<> write = EodApi(m_services.apiClient())
                              .recordCashMovement(form->amount, form->direction, form->movementType, form->reason,
                                                  sending->key());
    QCoro::Task<std::optional<SentWrite<void>>> kept = sendKept(this, std::move(*sending), std::move(write));
    const std::optional<SentWrite<void>> sent = co_await std::move(kept);
    if (!sent || !Navigator::stillOpen(self))
        co_return;
    const bool in = form->direction == QLatin1String(CashMovement::directionIn);
    const QString done = (in ? QStringLiteral("Cash in") : QStringLiteral("Cash out")) + QStringLiteral(" of ") +
                         eodMoney(form->amount) + QStringLiteral(" recorded");
    const Reload reload = [this] { return load(); };
    co_await reportThenReload(done, reload);
}

QCoro::Task<> EodScreen::closeDay()
{
    QPointer<EodScreen> self(this);
    PendingWrite<CloseFormResult> pending = dayWrite<CloseFormResult>(m_services, closeWrite);
    std::optional<CloseFormResult> filled;
    QString serverMessage;
    std::optional<SentWrite<CloseSessionResult>> closed;
    // Until the close goes through, the cashier cancels, or the server refuses for another reason.
    while (!closed) {
        const std::optional<CloseFormResult> form =
            co_await askPending(this, pending, [this, &filled, &serverMessage](std::optional<CloseFormResult> kept) {
                return askForm(new CloseDayDialog(this, filled ? filled : kept, serverMessage));
            });
        if (!form)
            co_return;
        std::optional<PendingSend> sending = pending.send(*form);
        if (!sending)
            co_return;
        QCoro::Task<CloseSessionResult> write =
            EodApi(m_services.apiClient()).closeSession(form->actualCash, form->varianceReason, sending->key());
        SentWrite<CloseSessionResult> sent = co_await sendWrite(std::move(write));
        if (sent.taken()) {
            sending->succeeded();
            closed = std::move(sent);
            break;
        }
        if (!Navigator::stillOpen(self))
            co_return;
        if (!asksForVarianceReason(*sent.refusal)) {
            showMessageBar(sent.refusal->message());
            co_return;
        }
        filled = form;
        serverMessage = sent.refusal->message();
    }
    if (!Navigator::stillOpen(self))
        co_return;
    if (!closed->reply) {
        // Closed, but its reckoning cannot be shown: the reload shows the day as it now stands.
        const Reload reload = [this] { return load(); };
        co_await reportThenReload(QStringLiteral("Day closed"), reload);
        co_return;
    }
    co_await load();
    if (Navigator::stillOpen(self))
        co_await showDayClosed(this, *closed->reply);
}

QCoro::Task<> EodScreen::reopenDay()
{
    PendingWrite<QString> pending = dayWrite<QString>(m_services, reopenWrite);
    const std::optional<QString> reason = co_await askPending(this, pending, [this](std::optional<QString> kept) {
        return askForm(new ReasonDialog(this, QStringLiteral("Reopen Day"), QStringLiteral("Reason for reopening"),
                                        kept.value_or(QString())));
    });
    if (!reason)
        co_return;
    if (reason->isEmpty()) {
        // Confirmed blank, it sends nothing: given up like a cancel.
        pending.drop();
        co_return;
    }
    std::optional<PendingSend> sending = pending.send(*reason);
    if (!sending)
        co_return;
    EodApi days(m_services.apiClient());
    if (co_await applyChange(this, days.reopenSession(*reason, sending->key()), [this] { return load(); }))
        sending->succeeded();
}

void EodScreen::showLoad()
{
    if (!m_load.isLoading())
        rebuildDay();
    showLoadPage(m_pages, {eodLoadingPage, eodDayPage, -1, eodDayPage}, m_error, m_load, true);
    // The page step has put the failure in the box; only where it stands is left.
    showLoadParts({nullptr, m_error, nullptr, nullptr, true}, nullptr, m_load, true);
}

void EodScreen::rebuildDay()
{
    // The old day may hold the button whose click led here.
    for (QWidget* old : {m_date, m_day}) {
        if (!old)
            continue;
        m_column->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    QWidget* page = m_error->parentWidget();
    m_date = eodDateCard(Clock::today(), page);
    m_column->insertWidget(0, m_date);

    m_day = new QWidget(page);
    auto* stack = new QVBoxLayout(m_day);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    const auto button = [this](const QString& text, const char* key, const char* kind, auto action, auto write) {
        QPushButton* made = actionButton(text, key, kind, m_day);
        connect(made, &QPushButton::clicked, this, [this, action] { detach((this->*action)()); });
        disableWhileInFlight(made, write);
        return made;
    };
    if (m_notOpened)
        stack->addWidget(eodNotOpenedCard(
            button(QStringLiteral("Open Day"), "open_day_button", Kind::filled, &EodScreen::openDay,
                   dayWrite<Decimal>(m_services, openingWrite)), m_day));
    if (m_session) {
        stack->addWidget(eodStatusBand(*m_session, m_day));
        stack->addWidget(eodBreakdownCard(*m_session, m_day));
        if (m_session->isOpen())
            stack->addWidget(button(QStringLiteral("Cash In / Out"), "cash_movement_button", Kind::outlined,
                                    &EodScreen::recordMovement,
                                    dayWrite<CashMovementFormResult>(m_services, movementWrite)));
        if (!m_movements.empty())
            stack->addWidget(eodMovementsCard(m_movements, m_day));
        if (m_session->isOpen()) {
            QPushButton* close =
                button(QStringLiteral("Count & Close Day"), "close_day_button", Kind::filled, &EodScreen::closeDay,
                       dayWrite<CloseFormResult>(m_services, closeWrite));
            close->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                                     .arg(AppColors::error.name(), AppColors::onError.name()));
            stack->addWidget(close);
        } else if (m_session->isClosed()) {
            stack->addWidget(button(QStringLiteral("Reopen Day (Correction)"), "reopen_day_button", Kind::outlined,
                                    &EodScreen::reopenDay, dayWrite<QString>(m_services, reopenWrite)));
        }
    }
    // Under the error box, above the closing stretch.
    m_column->insertWidget(m_column->indexOf(m_error) + 1, m_day);
}

}  // namespace trovel

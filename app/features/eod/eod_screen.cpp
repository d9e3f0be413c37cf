/*
 * Runs the cash-day screen: a load reads the session and then its movements from the server,
 * stores them and builds the widgets under the title bar afresh. The four writes share one
 * pattern: an entry found by the write's name and today's date, a dialog that yields the draft, a
 * post that sends the draft with its key, and a reload handed along so that the screen shows the
 * server's figures. Closing adds a loop, since the server may want a reason before it accepts the
 * count.
 */
#include "features/eod/eod_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/format/number_format.h"
#include "core/services/app_services.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/ui/disable_while_in_flight.h"
#include "core/ui/load_view.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/write_step.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/screen_title_bar.h"
#include "features/eod/amount_dialog.h"
#include "features/eod/day_closed_dialog.h"
#include "features/eod/eod_cards.h"
#include "features/eod/reason_dialog.h"
#include "shared/eod/eod_api.h"

#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int eodColumnWidth = 720;

QPushButton* actionButton(const QString& text, const char* key, const char* kind, QWidget* parent)
{
    // A lone "&" would be read as a shortcut marker and vanish.
    auto* button = new QPushButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    // Takes the text before the "&" is doubled, so a screen reader is given "Count & Close Day" as
    // it reads on the button.
    button->setAccessibleName(text);
    button->setObjectName(QLatin1String(key));
    AppTheme::setKind(button, kind);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(46);
    return button;
}

// Each name, together with the day, finds one write's entry, so the four must stay distinct: the
// entries hold different draft types.
const QString openingWrite = QStringLiteral("cash day opening");
const QString movementWrite = QStringLiteral("cash movement");
const QString closeWrite = QStringLiteral("cash day close");
const QString reopenWrite = QStringLiteral("cash day reopen");

// A write of today's cash day: a draft left from another day repeats nothing.
template <class Draft>
PendingWrite<Draft> dayWrite(AppServices& services, const QString& write)
{
    // The date is read on each call, not once per screen, so an action started after midnight
    // works on the new day's entry even if the screen was opened the day before.
    return services.authSession().pendingWrites().entry<Draft>(write, Clock::today().toString(Qt::ISODate));
}

bool asksForVarianceReason(const ApiError& error)
{
    // The code alone is too wide, so the wording decides as well. The match is case-sensitive and
    // rests on the server's text: if that wording changes, closeDay() shows the refusal in a
    // message bar instead of asking again.
    return error.code() == QLatin1String("VALIDATION_ERROR") && error.message().contains(QStringLiteral("reason is required"));
}

// Why a closed day is reopened; a blank reason confirmed sends nothing and is given up like a cancel.
QCoro::Task<std::optional<QString>> askReopenReason(QWidget* parent, std::optional<QString> kept)
{
    const std::optional<QString> reason = co_await askForm(
        new ReasonDialog(parent, QStringLiteral("Reopen Day"), QStringLiteral("Reason for reopening"), std::move(kept)));
    // ReasonDialog trims its answer but lets an empty one through, so a reason made of blanks
    // arrives here as an empty string.
    if (reason && reason->isEmpty())
        co_return std::nullopt;
    co_return reason;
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

    auto* column = new QWidget;
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(16, 16, 16, 24);
    m_column->setSpacing(14);
    // The stretch stays last and takes the spare height. rebuildDay() inserts the date at index 0
    // and the day at index 1, which keeps both above it.
    m_column->addStretch(1);
    LoadViewParts parts;
    parts.failureKey = QStringLiteral("eod_error");
    parts.content = new CentredScrollPage(column, eodColumnWidth);
    m_view = new LoadView(this, parts, this);
    m_view->onRetry([this] { return load(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);

    // Comes last because the load works through m_view, and its result is laid out in m_column.
    detach(load());
}

namespace {

// The day as one load reads it: no session means no day is open.
struct CashDay {
    std::optional<EodSession> session;
    // Empty as well when the screen was closed between the two requests, so an empty list alone
    // does not prove a day without movements.
    std::vector<CashMovement> movements;
};

// The API object comes by value and the screen as a QPointer because the coroutine goes on after
// its caller's statement has ended, and the screen may be deleted while a request is under way.
QCoro::Task<CashDay> fetchDay(EodApi days, QPointer<QWidget> screen)
{
    CashDay day;
    // Carries the outcome out of the try block, so that the movements are requested outside it and
    // their errors pass straight to the caller.
    bool notOpened = false;
    try {
        day.session = co_await days.getSession();
    } catch (const ApiError& error) {
        // Only the session's NOT_FOUND says no day is open; the movements' is a failure.
        if (error.code() != QLatin1String("NOT_FOUND"))
            throw;
        notOpened = true;
    }
    // Without a session there are no movements to ask for, and with the screen gone nobody would
    // see them; either way the second request is saved.
    if (notOpened || !Navigator::stillOpen(screen))
        co_return day;
    day.movements = co_await days.listCashMovements();
    co_return day;
}

}  // namespace

bool EodScreen::isLoading() const
{
    return m_view->isLoading();
}

QCoro::Task<> EodScreen::load()
{
    // A failed load keeps the day read before under the error.
    co_await m_view->load(fetchDay(EodApi(m_services.apiClient()), this), [this](CashDay day) {
        // Stays false until a load has answered. That keeps "nothing read yet" apart from "read,
        // and no day is open", as m_session is empty in both cases.
        m_notOpened = !day.session;
        m_session = std::move(day.session);
        m_movements = std::move(day.movements);
        // Needs all three fields set first, since it takes no arguments and reads the day from
        // them.
        rebuildDay();
    });
}

// The pattern of the other writes too: ask opens the dialog filled with a kept draft, if there is
// one, and post sends the answer under the key it is given. The entry and both lambdas are locals
// of this coroutine, so they live until askThenWrite has finished.
QCoro::Task<> EodScreen::openDay()
{
    // Looked up before the dialog opens, so a dialog answered after midnight still files its draft
    // under the day on which it was begun.
    PendingWrite<Decimal> pending = dayWrite<Decimal>(m_services, openingWrite);
    const auto ask = [this](std::optional<Decimal> kept) {
        return askForm(new AmountDialog(this, QStringLiteral("Open Cash Drawer"), QStringLiteral("Opening cash float (₹)"),
                                        QStringLiteral("Open Session"), std::move(kept)));
    };
    const auto post = [this](const Decimal& amount, QString key) {
        return EodApi(m_services.apiClient()).openSession(amount, std::move(key));
    };
    WriteOptions<QString> options;
    options.reload = [this] { return load(); };
    co_await askThenWrite(this, pending, ask, post, std::move(options));
}

QCoro::Task<> EodScreen::recordMovement()
{
    PendingWrite<CashMovementFormResult> pending = dayWrite<CashMovementFormResult>(m_services, movementWrite);
    const auto ask = [this](std::optional<CashMovementFormResult> kept) {
        return askForm(new CashMovementDialog(this, std::move(kept)));
    };
    const auto post = [this](const CashMovementFormResult& form, QString key) {
        return EodApi(m_services.apiClient())
            .recordCashMovement(form.amount, form.direction, form.movementType, form.reason, std::move(key));
    };
    // A function of the form instead of ready options, because the message names the direction and
    // the amount, which are known only once the dialog is answered.
    const auto options = [this](const CashMovementFormResult& form) {
        // Only directionIn counts as cash in; every other value is reported as "Cash out".
        const bool in = form.direction == QLatin1String(CashMovement::directionIn);
        WriteOptions<void> recorded;
        recorded.done = (in ? QStringLiteral("Cash in") : QStringLiteral("Cash out")) + QStringLiteral(" of ") +
                        money(form.amount) + QStringLiteral(" recorded");
        recorded.reload = [this] { return load(); };
        return recorded;
    };
    co_await askThenWrite(this, pending, ask, post, options);
}

QCoro::Task<> EodScreen::closeDay()
{
    QPointer<EodScreen> self(this);
    // Taken once, ahead of the loop, so every round works on the same entry.
    PendingWrite<CloseFormResult> pending = dayWrite<CloseFormResult>(m_services, closeWrite);
    const auto post = [this](const CloseFormResult& form, QString key) {
        return EodApi(m_services.apiClient()).closeSession(form.actualCash, form.varianceReason, std::move(key));
    };
    // Empty in the first round; later rounds hold the refusal that made the dialog come back.
    QString serverMessage;
    // Until the close goes through, the cashier cancels, or the server refuses for another reason.
    for (;;) {
        // Made anew in each round because it copies serverMessage: built once before the loop, it
        // would go on passing the first, empty text.
        const auto ask = [this, serverMessage](std::optional<CloseFormResult> kept) {
            return askForm(new CloseDayDialog(this, std::move(kept), serverMessage));
        };
        WriteOptions<CloseSessionResult> options;
        // Closed, but with its reckoning unread: the reload shows the day as it now stands.
        options.reportFor = [](const CloseSessionResult* reckoned) {
            return reckoned ? QString() : QStringLiteral("Day closed");
        };
        options.reload = [this] { return load(); };
        // The refusal is left to this method, which has to tell a missing reason from the rest
        // before anything is shown.
        options.refusal = RefusalShown::byScreen;
        const std::optional<SentWrite<CloseSessionResult>> sent =
            co_await askThenWrite(this, pending, ask, post, std::move(options));
        // No result means there is no sent write to judge, as after a cancel. The check on self
        // has to come before the code below, which uses the screen as the parent of further
        // dialogs.
        if (!sent || !Navigator::stillOpen(self))
            co_return;
        if (sent->taken()) {
            // Without a readable reply there are no figures for the dialog, and the "Day closed"
            // text from reportFor stands in for it.
            if (sent->reply)
                co_await showDayClosed(this, *sent->reply);
            co_return;
        }
        // A missing variance reason asks again; any other refusal shows in a message bar.
        if (!asksForVarianceReason(*sent->refusal)) {
            showMessageBar(sent->refusal->message());
            co_return;
        }
        // For example, a count of 4800 refused with VALIDATION_ERROR and "Variance reason is
        // required" stores that text here; the next round opens CloseDayDialog with it, and post
        // then sends the count and the reason together.
        serverMessage = sent->refusal->message();
    }
}

QCoro::Task<> EodScreen::reopenDay()
{
    PendingWrite<QString> pending = dayWrite<QString>(m_services, reopenWrite);
    // Goes through askReopenReason() and not straight to the dialog, so an empty reason ends as no
    // answer and does not reach post.
    const auto ask = [this](std::optional<QString> kept) { return askReopenReason(this, std::move(kept)); };
    const auto post = [this](const QString& reason, QString key) {
        return EodApi(m_services.apiClient()).reopenSession(reason, std::move(key));
    };
    WriteOptions<void> options;
    options.reload = [this] { return load(); };
    co_await askThenWrite(this, pending, ask, post, std::move(options));
}

void EodScreen::rebuildDay()
{
    // The old day may hold the button whose click led here.
    for (QWidget* old : {m_date, m_day}) {
        if (!old)
            continue;
        m_column->removeWidget(old);
        // deleteLater() leaves the widget alive until control is back in the event loop. Out of
        // the layout but still visible, it would be painted over the new day until then.
        old->hide();
        old->deleteLater();
    }
    QWidget* page = m_column->parentWidget();
    // Read again at each rebuild, so a refresh after midnight also moves the date on.
    m_date = eodDateCard(Clock::today(), page);
    m_column->insertWidget(0, m_date);

    m_day = new QWidget(page);
    auto* stack = new QVBoxLayout(m_day);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    // The action is a pointer to one of the write methods, and the entry's type differs with the
    // draft, hence the two auto parameters. The button is made a child of m_day, so m_day must
    // already be the new widget here, and the button goes away with it at the next rebuild.
    const auto button = [this](const QString& text, const char* key, const char* kind, auto action, auto write) {
        QPushButton* made = actionButton(text, key, kind, m_day);
        connect(made, &QPushButton::clicked, this, [this, action] { detach((this->*action)()); });
        // A new button knows nothing of a request already under way, so it is tied to the entry
        // its write method looks up, by the same name and day.
        disableWhileInFlight(made, write);
        return made;
    };
    // After a load exactly one of this branch and the next applies, since m_notOpened is set from
    // the absence of a session.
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
        // Shown for a closed day too; a day without movements gets no card instead of an empty
        // one.
        if (!m_movements.empty())
            stack->addWidget(eodMovementsCard(m_movements, m_day));
        // Open and closed are asked separately: a session that is neither keeps its band and
        // breakdown but gets no button.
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
    // Above the closing stretch.
    m_column->insertWidget(1, m_day);
}

}  // namespace trovel

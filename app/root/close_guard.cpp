/*
 * Filters the events of the view and its top-level window. watchWindow() moves the filter when the
 * view changes parent, and eventFilter() stops a close while a sale is held and starts
 * askThenClose(). A yes there closes the window again, and m_closing lets that second close
 * through.
 */
#include "root/close_guard.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "shared/sales/unsaved_sale_warning.h"
#include "shared/sales/unsaved_sales.h"

#include <QEvent>
#include <QScopeGuard>
#include <QWidget>

namespace trovel {

CloseGuard::CloseGuard(AppServices& services, QWidget* view, QObject* parent)
    : QObject(parent), m_services(services), m_view(view)
{
    view->installEventFilter(this);
    watchWindow();
}

void CloseGuard::watchWindow()
{
    QWidget* window = m_view ? m_view->window() : nullptr;
    if (window == m_window)
        return;
    // The view keeps its filter even when it was the window itself, since its ParentChange events
    // are needed.
    if (m_window && m_window != m_view)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window && m_window != m_view)
        m_window->installEventFilter(this);
}

bool CloseGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::ParentChange)
        watchWindow();
    if (watched != m_window || event->type() != QEvent::Close || m_closing || !m_services.unsavedSales().anyHeld())
        return false;
    event->ignore();
    // Further closes while the question is open are stopped without asking twice.
    if (!m_asking)
        detach(askThenClose());
    return true;
}

QCoro::Task<> CloseGuard::askThenClose()
{
    const QPointer<CloseGuard> self(this);
    m_asking = true;
    // Resets the flag on a return or an exception alike.
    const auto asked = qScopeGuard([self] {
        if (self)
            self->m_asking = false;
    });
    const bool leave = co_await mayLeaveUnsavedSale(m_view, m_services, QStringLiteral("Close Anyway"));
    if (!self || !leave || !m_window)
        co_return;
    // Set first, because close() sends its event through this filter before it returns.
    m_closing = true;
    m_window->close();
}

}  // namespace trovel

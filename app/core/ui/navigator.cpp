/*
 * Keeps a list of routes in step with a stacked widget, the last entry being the page on show, and
 * pairs each route with the completion its opener waits on. Removals share one order: entries
 * leave m_routes, the next page becomes current, and close then drops the old pages and answers
 * their openers.
 */
#include "core/ui/navigator.h"

#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>

namespace trovel {

namespace {

Navigator* s_rootNavigator = nullptr;

// Marks a route that has left the stack, for stillOpen until it is deleted.
constexpr char removedProperty[] = "trovelRemovedRoute";

void markRemoved(QWidget* route)
{
    if (route)
        route->setProperty(removedProperty, true);
}

}  // namespace

Navigator::Navigator(QStackedWidget* stack) : QObject(stack), m_stack(stack)
{
    // The window context lets both keys work wherever the focus is within the window.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Back)}) {
        auto* shortcut = new QShortcut(keys, stack);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &Navigator::back);
    }
}

Navigator::~Navigator()
{
    if (s_rootNavigator == this)
        s_rootNavigator = nullptr;
    // The routes die with the window; their openers, dying too, resume once they are gone.
    for (Entry& entry : m_routes) {
        markRemoved(entry.route);
        entry.closed.completeLater(std::nullopt);
    }
}

Navigator* Navigator::root()
{
    return s_rootNavigator;
}

void Navigator::setRoot(Navigator* navigator)
{
    s_rootNavigator = navigator;
}

QCoro::Task<Navigator::Result> Navigator::pushOnRoot(QWidget* route)
{
    if (Navigator* navigator = root())
        co_return co_await navigator->push(route);
    delete route;
    co_return std::nullopt;
}

void Navigator::popFrom(const QWidget* route, Result result)
{
    // Comparing with the current route makes a second call harmless: after the first pop another
    // route is on top.
    Navigator* navigator = root();
    if (navigator && navigator->current() == route)
        navigator->pop(std::move(result));
}

QCoro::Task<Navigator::Result> Navigator::push(QWidget* route)
{
    // A QCoro task starts at once, so the route is shown before push returns.
    Completion<Result> closed = add(route);
    co_return co_await closed;
}

void Navigator::pop(Result result)
{
    if (!canPop())
        return;
    std::vector<Entry> leaving;
    leaving.push_back(std::move(m_routes.back()));
    m_routes.pop_back();
    m_stack->setCurrentWidget(m_routes.back().route);
    close(std::move(leaving), result);
}

void Navigator::replace(QWidget* route)
{
    std::vector<Entry> leaving;
    if (!m_routes.empty()) {
        leaving.push_back(std::move(m_routes.back()));
        m_routes.pop_back();
    }
    // The new route is added before the old one is closed, so the stack goes straight from one to
    // the other. On an empty stack nothing leaves and this is a plain add.
    add(route);
    close(std::move(leaving), std::nullopt);
}

void Navigator::pushAndRemoveAll(QWidget* route)
{
    // Emptying m_routes first makes the added route the first entry, so depth() is 1 by the time
    // the old openers are answered.
    std::vector<Entry> leaving = std::exchange(m_routes, {});
    add(route);
    close(std::move(leaving), std::nullopt);
}

void Navigator::popToFirst()
{
    if (!canPop())
        return;
    std::vector<Entry> leaving;
    // Entries leave from the top down: with A, B and C open, leaving holds C then B, so C's opener
    // is answered before B's.
    while (m_routes.size() > 1) {
        leaving.push_back(std::move(m_routes.back()));
        m_routes.pop_back();
    }
    m_stack->setCurrentWidget(m_routes.back().route);
    close(std::move(leaving), std::nullopt);
}

void Navigator::back()
{
    if (!canPop())
        return;
    if (auto* handler = dynamic_cast<BackHandler*>(current()))
        handler->handleBack();
    else
        pop();
}

QWidget* Navigator::current() const
{
    return m_routes.empty() ? nullptr : m_routes.back().route.data();
}

bool Navigator::stillOpen(const QWidget* widget)
{
    // The walk up the parents lets any widget inside a route be asked about, not just the route
    // itself. The mark is needed because deleteLater keeps a removed route alive for a while.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(removedProperty).toBool())
            return false;
    }
    return widget != nullptr;
}

Completion<Navigator::Result> Navigator::add(QWidget* route)
{
    m_stack->addWidget(route);
    m_stack->setCurrentWidget(route);
    m_routes.push_back(Entry{route, {}});
    return m_routes.back().closed;
}

void Navigator::close(std::vector<Entry> leaving, const Result& result)
{
    // The stack is settled before any opener resumes, so an opener may navigate at once.
    for (Entry& entry : leaving) {
        markRemoved(entry.route);
        // The pointer is null when the route was deleted elsewhere; its opener is still answered
        // below.
        if (entry.route) {
            m_stack->removeWidget(entry.route);
            entry.route->deleteLater();
        }
    }
    for (Entry& entry : leaving)
        entry.closed.complete(result);
}

}  // namespace trovel

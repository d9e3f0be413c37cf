#pragma once

#include "core/ui/completion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <optional>
#include <vector>

class QStackedWidget;
class QWidget;

namespace trovel {

// Implemented by a route that leaves by its own close when the user goes back (Escape,
// Alt+Left): to hand back a result on every way out, or to stay while it is busy.
class BackHandler {
public:
    virtual ~BackHandler() = default;
    virtual void handleBack() = 0;
};

// The window's one route stack, shown in a QStackedWidget. A route is a widget; the navigator
// owns it from the push on. A removed route is hidden at once and deleted later, so a screen
// checks stillOpen(self) (its QPointer to itself) after every wait.
//
// push shows the route during the call and answers, once the route has left, with the result
// it was popped with; a route that left by replace, pushAndRemoveAll, back or the window
// closing answers none. The task may be dropped when the caller wants no result.
class Navigator : public QObject {
    Q_OBJECT
public:
    using Result = std::optional<QVariant>;

    // The navigator becomes a child of the stack.
    explicit Navigator(QStackedWidget* stack);
    ~Navigator() override;

    // The window's navigator, set by whoever builds the window; none until then.
    static Navigator* root();
    static void setRoot(Navigator* navigator);
    // push on the window's navigator; with none, route is deleted and the answer is none.
    static QCoro::Task<Result> pushOnRoot(QWidget* route);
    // pushFor on the window's navigator for the screen from: none as well with no navigator
    // (route is deleted) and when from has closed while route was shown, so the caller may go on
    // with its own members at once.
    template <class T>
    static QCoro::Task<std::optional<T>> pushForFrom(const QWidget* from, QWidget* route);
    // Closes route with result when it is the top route of the window's navigator; a route
    // covered by another or already gone is left alone, so a double tap pops only once.
    static void popFrom(const QWidget* route, Result result);

    QCoro::Task<Result> push(QWidget* route);
    // As push; a result of another type than T answers none.
    template <class T>
    QCoro::Task<std::optional<T>> pushFor(QWidget* route);
    // Closes the top route; the first route stays.
    void pop(Result result = std::nullopt);
    // Puts route in the place of the top route.
    void replace(QWidget* route);
    // Makes route the only one.
    void pushAndRemoveAll(QWidget* route);
    // Closes every route above the first, which is shown again; each answers none.
    void popToFirst();
    // What Escape and Alt+Left do: the top route's BackHandler decides, else it is popped.
    void back();

    bool canPop() const { return m_routes.size() > 1; }
    int depth() const { return int(m_routes.size()); }
    QWidget* current() const;

    // False once the route that holds widget was removed, and for a deleted widget.
    static bool stillOpen(const QWidget* widget);

private:
    struct Entry {
        QPointer<QWidget> route;
        Completion<Result> closed;
    };

    Completion<Result> add(QWidget* route);
    // Removes routes already taken off m_routes, then answers their waiters.
    void close(std::vector<Entry> leaving, const Result& result);

    QStackedWidget* m_stack;
    std::vector<Entry> m_routes;
};

template <class T>
QCoro::Task<std::optional<T>> Navigator::pushFor(QWidget* route)
{
    const Result result = co_await push(route);
    if (!result || result->metaType() != QMetaType::fromType<T>())
        co_return std::nullopt;
    co_return result->template value<T>();
}

template <class T>
QCoro::Task<std::optional<T>> Navigator::pushForFrom(const QWidget* from, QWidget* route)
{
    const QPointer<const QWidget> self(from);
    const Result result = co_await pushOnRoot(route);
    if (!result || !stillOpen(self) || result->metaType() != QMetaType::fromType<T>())
        co_return std::nullopt;
    co_return result->template value<T>();
}

}  // namespace trovel

#include "core/ui/message_bar_host.h"

#include "core/widgets/button_text.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_font.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace trovel {

namespace {

MessageBarHost* s_rootHost = nullptr;

constexpr int windowMargin = 16;
constexpr int barIconSize = 20;
// A bar beside an action it keeps clear of is at least this wide; else it stands above it.
constexpr int narrowestBar = 320;
constexpr int clearGap = 8;

// The dynamic property of a widget that bars keep clear of.
const char* const keepClearProperty = "keepClearOfMessageBars";

// The parts of window a bar must not cover, as shown now, in the window's coordinates.
QList<QRect> keptClear(const QWidget* window)
{
    QList<QRect> boxes;
    for (const QWidget* part : window->findChildren<QWidget*>()) {
        const bool marked = part->property(keepClearProperty).toBool() || qobject_cast<const FloatingActionButton*>(part);
        if (marked && part->isVisible())
            boxes.append(QRect(part->mapTo(window, QPoint(0, 0)), part->size()));
    }
    return boxes;
}

// The name of the marker a part of the window that bars float over holds.
const QString barAreaMarker = QStringLiteral("message_bar_area");

// Marks its parent as a part of the window that message bars float over, and has the window's
// host place its bar again as that part moves, resizes, shows or hides.
class MessageBarArea : public QObject {
public:
    explicit MessageBarArea(QWidget* area) : QObject(area)
    {
        setObjectName(barAreaMarker);
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (MessageBarHost* host = hostOf(static_cast<QWidget*>(watched)); host && host->current())
                host->place();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static MessageBarHost* hostOf(QWidget* area)
    {
        for (QWidget* ancestor = area->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (auto* host = ancestor->findChild<MessageBarHost*>(QString(), Qt::FindDirectChildrenOnly))
                return host;
        }
        return nullptr;
    }
};

}  // namespace

MessageBarHost::MessageBarHost(QWidget* window)
    : QFrame(window), m_icon(new QLabel(this)), m_text(new QLabel(this)), m_action(new QPushButton(this))
{
    setObjectName(QStringLiteral("message_bar"));
    setAttribute(Qt::WA_StyledBackground);
    m_icon->setObjectName(QStringLiteral("message_bar_icon"));
    m_text->setObjectName(QStringLiteral("message_bar_text"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_action->setObjectName(QStringLiteral("message_bar_action"));
    m_action->setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(12);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    row->addWidget(m_action);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBarHost::dismiss);
    connect(m_action, &QPushButton::clicked, this, [this] {
        // Closed first: the action may show a bar of its own.
        std::function<void()> action = m_current ? m_current->action : nullptr;
        dismiss();
        if (action)
            action();
    });
    window->installEventFilter(this);
    hide();
}

MessageBarHost::~MessageBarHost()
{
    if (s_rootHost == this)
        s_rootHost = nullptr;
}

MessageBarHost* MessageBarHost::root()
{
    return s_rootHost;
}

void MessageBarHost::setRoot(MessageBarHost* host)
{
    s_rootHost = host;
}

void MessageBarHost::showBar(MessageBar bar)
{
    setStyleSheet(QStringLiteral("#message_bar { background: %1; border-radius: 4px; }"
                                 "#message_bar_text { color: white; font-size: 14px; }"
                                 "#message_bar_action { background: transparent; border: none; color: %2;"
                                 " padding: 10px 12px; font-size: 14px; font-weight: 600; }")
                      .arg(bar.background.name(), bar.actionColor.name()));
    m_icon->setVisible(!bar.icon.isEmpty());
    if (!bar.icon.isEmpty())
        m_icon->setPixmap(IconFont::icon(bar.icon, Qt::white, barIconSize).pixmap(barIconSize, barIconSize));
    m_text->setText(bar.text);
    m_action->setVisible(!bar.actionLabel.isEmpty());
    m_action->setText(literalButtonText(bar.actionLabel));
    m_timer.start(bar.duration);
    m_current = std::move(bar);
    place();
    show();
    raise();
}

void MessageBarHost::dismiss()
{
    m_timer.stop();
    m_current.reset();
    hide();
}

bool MessageBarHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_current)
        place();
    return QFrame::eventFilter(watched, event);
}

void MessageBarHost::place()
{
    QWidget* window = parentWidget();
    // The last part shown that bars float over, else the whole window.
    QRect within = window->rect();
    for (const QObject* marker : window->findChildren<QObject*>(barAreaMarker)) {
        const auto* area = qobject_cast<const QWidget*>(marker->parent());
        if (area && area->isVisible())
            within = QRect(area->mapTo(window, QPoint(0, 0)), area->size());
    }
    const auto heightAt = [this](int width) {
        return qMax(48, hasHeightForWidth() ? heightForWidth(width) : sizeHint().height());
    };
    const int width = qMax(0, within.width() - 2 * windowMargin);
    QRect bar(within.left() + windowMargin, 0, width, heightAt(width));
    bar.moveBottom(within.bottom() - windowMargin);
    // Beside an action it would cover when there is room there, else above it.
    for (const QRect& action : keptClear(window)) {
        if (!bar.intersects(action))
            continue;
        const int beside = action.left() - clearGap - bar.left();
        if (beside >= narrowestBar && action.top() <= bar.bottom()) {
            const int bottom = bar.bottom();
            bar.setWidth(beside);
            bar.setHeight(heightAt(beside));
            bar.moveBottom(bottom);
        } else {
            bar.moveBottom(action.top() - clearGap);
        }
    }
    setGeometry(bar);
}

void keepClearOfMessageBars(QWidget* action)
{
    action->setProperty(keepClearProperty, true);
}

void showMessageBarsOver(QWidget* area)
{
    if (!area->findChild<QObject*>(barAreaMarker, Qt::FindDirectChildrenOnly))
        new MessageBarArea(area);
}

void showMessageBar(MessageBar bar)
{
    if (MessageBarHost* host = MessageBarHost::root())
        host->showBar(std::move(bar));
}

void showMessageBar(const QString& text)
{
    MessageBar bar;
    bar.text = text;
    showMessageBar(std::move(bar));
}

void showGlobalError(const QString& message)
{
    MessageBar bar;
    bar.text = QStringLiteral("Unexpected error: ") + message;
    bar.background = AppColors::globalError;
    bar.duration = std::chrono::seconds(8);
    showMessageBar(std::move(bar));
}

}  // namespace trovel

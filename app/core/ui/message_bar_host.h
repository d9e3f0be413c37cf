#pragma once

#include "core/ui/message_bar.h"

#include <QFrame>
#include <QTimer>

#include <optional>

class QLabel;
class QPushButton;

namespace trovel {

// Shows message bars floating at the bottom of a window, one at a time: a newer bar replaces
// the one shown. The host is a child of the window and follows its size. While a part of the
// window named by showMessageBarsOver is shown, the bar floats at that part's foot instead. A bar
// never covers a floating button or an action kept clear of bars: it ends beside it or stands
// above it.
class MessageBarHost : public QFrame {
    Q_OBJECT
public:
    explicit MessageBarHost(QWidget* window);
    ~MessageBarHost() override;

    // The process-wide host, set by whoever builds the window; none until then.
    static MessageBarHost* root();
    static void setRoot(MessageBarHost* host);

    void showBar(MessageBar bar);
    void dismiss();
    // The bar on show, none once it was dismissed or timed out.
    const MessageBar* current() const { return m_current ? &*m_current : nullptr; }
    // Places the bar on show again, over the part of the window it belongs to now.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_action;
    QTimer m_timer;
    std::optional<MessageBar> m_current;
};

// Makes area the place of its window's message bars while it is shown: they float at its foot,
// over it, rather than across the window's foot. A screen names the part a bar may cover, so
// that the totals and actions of the rest stay in sight.
void showMessageBarsOver(QWidget* area);

// Keeps bars off action, an action that stands at the foot of its screen (a row of buttons that
// does not scroll): a bar that would cover it ends beside it, or stands above it when there is no
// room beside. A screen's floating button is kept clear of bars by itself.
void keepClearOfMessageBars(QWidget* action);

// Shows bar on the root host; does nothing while there is none.
void showMessageBar(MessageBar bar);
// A plain bar with the text, in the default look.
void showMessageBar(const QString& text);
// The bar of the process-wide error hooks: "Unexpected error: " and the text, dark red, 8 s.
void showGlobalError(const QString& message);

}  // namespace trovel

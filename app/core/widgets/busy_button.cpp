/*
 * Swaps a push button's label for a spinner while a request runs, and blocks further clicks by
 * disabling it. BusyScope drives setBusy on at construction and off at destruction. If the button
 * held the focus, setBusy also watches the application's events, and what eventFilter sees there
 * decides whether the focus comes back.
 */
#include "core/widgets/busy_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/button_text.h"
#include "core/widgets/spinner.h"

#include <QApplication>
#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cstring>

namespace trovel {

namespace {
constexpr int spinnerSize = 18;
}

BusyButton::BusyButton(const QString& text, const char* kind, QWidget* parent)
    : QPushButton(literalButtonText(text), parent),
      m_spinner(new Spinner(spinnerSize,
                            std::strcmp(kind, Kind::filled) == 0 ? AppColors::onPrimary : AppColors::primary,
                            this))
{
    AppTheme::setKind(this, kind);
    m_spinner->hide();
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        // Read before setEnabled below, because disabling a focused widget takes the focus from
        // it.
        m_takesFocusBack = hasFocus();
        if (m_takesFocusBack)
            qApp->installEventFilter(this);
    }
    setEnabled(!busy);
    m_spinner->setVisible(busy);
    // The theme keeps a busy filled button teal although it is disabled.
    setProperty("busy", busy);
    AppTheme::restyle(this);
    // The button is enabled again by now, which setFocus needs. If eventFilter saw the person move
    // on, the flag is already false and the filter already removed.
    if (!busy && m_takesFocusBack) {
        qApp->removeEventFilter(this);
        m_takesFocusBack = false;
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    }
}

bool BusyButton::eventFilter(QObject* watched, QEvent* event)
{
    // A click or a key in this window while busy is the person moving on: the focus stays theirs.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // The filter receives events for the whole application, so objects that are not widgets
        // and widgets in other windows are passed over.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == window()) {
            m_takesFocusBack = false;
            qApp->removeEventFilter(this);
        }
        break;
    default:
        break;
    }
    return QPushButton::eventFilter(watched, event);
}

void BusyButton::paintEvent(QPaintEvent* event)
{
    if (!m_busy) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only this drawing copy is emptied; text() and the size hint keep the real label.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    m_spinner->move((width() - spinnerSize) / 2, (height() - spinnerSize) / 2);
}

BusyScope::BusyScope(BusyButton* button) : m_button(button)
{
    m_button->setBusy(true);
}

BusyScope::~BusyScope()
{
    if (m_button)
        m_button->setBusy(false);
}

}  // namespace trovel

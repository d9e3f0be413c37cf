#include "core/widgets/busy_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/button_text.h"
#include "core/widgets/spinner.h"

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
    setEnabled(!busy);
    m_spinner->setVisible(busy);
    // The theme keeps a busy filled button teal although it is disabled.
    setProperty("busy", busy);
    AppTheme::restyle(this);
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

/*
 * Shows an error message with an optional retry button on a rounded background it paints itself.
 * The constructor decides for good whether the button exists; showFailure() then only hides or
 * shows it. A click is passed on as retryClicked(), and the box itself reloads nothing.
 */
#include "core/widgets/error_box.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

ErrorBox::ErrorBox(const QString& message, Retry retry, QWidget* parent)
    : QWidget(parent), m_message(new QLabel(message, this))
{
    m_message->setObjectName(QStringLiteral("error_box_message"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // The message is shown verbatim, so markup in it must not be interpreted.
    m_message->setTextFormat(Qt::PlainText);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, AppColors::error);
    m_message->setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(m_message);
    // Without an offer m_retry stays null, which retryButton() hands to its callers and
    // showFailure() has to check.
    if (retry == Retry::offered) {
        m_retry = new QPushButton(QStringLiteral("Retry"), this);
        m_retry->setObjectName(QStringLiteral("error_box_retry"));
        AppTheme::setKind(m_retry, Kind::text);
        column->addWidget(m_retry, 0, Qt::AlignHCenter);
        connect(m_retry, &QPushButton::clicked, this, &ErrorBox::retryClicked);
    }
}

void ErrorBox::setMessage(const QString& message)
{
    m_message->setText(message);
}

void ErrorBox::showFailure(const QString& message, bool retryMayHelp)
{
    setMessage(message);
    // Hiding rather than deleting lets a later failure bring the button back.
    if (m_retry)
        m_retry->setVisible(retryMayHelp);
}

QString ErrorBox::message() const
{
    return m_message->text();
}

void ErrorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the rounded rectangle has no outline; the child labels and button paint on top
    // of it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::errorLight);
    painter.drawRoundedRect(rect(), 10, 10);
}

}  // namespace trovel

/*
 * Assembles a failure notice inside a decorated card frame: optional icon, message, optional retry
 * button. One FailureLook value picks between a centred column and a left-aligned row, and the
 * same adding order serves both. The message starts empty and is filled by setMessage() or
 * showFailure(), while clicks leave as retryClicked().
 */
#include "core/widgets/failure_box.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace trovel {

namespace {

// Passed to the CardFrame constructor, which does the painting; this class has no paint code of
// its own.
BoxDecoration roseBox()
{
    BoxDecoration look;
    look.color = AppColors::errorContainer;
    look.border.width = 0;
    look.radius = 10;
    return look;
}

}  // namespace

FailureLook inlineFailureLook(QString icon)
{
    // The final false selects the row layout.
    return {std::move(icon), AppColors::onErrorContainer, false};
}

FailureBox::FailureBox(const QString& key, Retry retry, const FailureLook& look, QWidget* parent)
    : CardFrame(parent, roseBox())
{
    // The key prefixes the names of the parts: with the key "login" the message is named
    // "login_text".
    setObjectName(key);
    m_message = styledLabel(QString(), 13, QFont::Normal, AppColors::onErrorContainer, this);
    m_message->setObjectName(key + QStringLiteral("_text"));
    m_message->setTextFormat(Qt::PlainText);
    if (look.centred)
        m_message->setAlignment(Qt::AlignCenter);

    // The two branches yield different pointer types, so one is cast to the shared base; the rest
    // of the setup then works on either layout.
    QBoxLayout* layout = look.centred ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(look.centred ? 8 : 10);
    if (!look.icon.isEmpty()) {
        auto* icon = new QLabel(this);
        icon->setObjectName(key + QStringLiteral("_icon"));
        icon->setPixmap(IconFont::icon(look.icon, look.iconColor, 20).pixmap(20, 20));
        // In a row the icon stays level with the first line of a message that wraps.
        layout->addWidget(icon, 0, look.centred ? Qt::AlignHCenter : Qt::AlignTop);
    }
    // The stretch gives the message the spare room, which in a row pushes the button to the right
    // edge.
    layout->addWidget(m_message, 1);
    if (retry == Retry::offered) {
        m_retry = new QPushButton(QStringLiteral("Retry"), this);
        m_retry->setObjectName(key + QStringLiteral("_retry"));
        AppTheme::setKind(m_retry, Kind::text);
        connect(m_retry, &QPushButton::clicked, this, &FailureBox::retryClicked);
        layout->addWidget(m_retry, 0, look.centred ? Qt::AlignHCenter : Qt::AlignVCenter);
    }
}

void FailureBox::setMessage(const QString& message)
{
    m_message->setText(message);
}

QString FailureBox::message() const
{
    return m_message->text();
}

void FailureBox::showFailure(const QString& message, bool retryMayHelp)
{
    setMessage(message);
    // A box built without the offer has no button, whatever retryMayHelp says.
    if (m_retry)
        m_retry->setVisible(retryMayHelp);
}

}  // namespace trovel

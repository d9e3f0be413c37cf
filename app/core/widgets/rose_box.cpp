/*
 * Builds an inline notice as one row of optional icon, text and optional button, laid directly on
 * a card. Which parts exist is settled in the constructor; later calls change only the text and
 * whether the button shows. A click leaves as the retryClicked signal, so whoever listens decides
 * what to run again.
 */
#include "core/widgets/rose_box.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace trovel {

namespace {

BoxDecoration rose()
{
    BoxDecoration look;
    look.color = AppColors::errorContainer;
    look.border.width = 0;
    look.radius = 10;
    return look;
}

}  // namespace

RoseBox::RoseBox(const QString& icon, QWidget* parent, Retry retry) : CardFrame(parent, rose())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    if (!icon.isEmpty()) {
        auto* image = new QLabel(this);
        image->setPixmap(IconFont::icon(icon, AppColors::onErrorContainer, 20).pixmap(20, 20));
        row->addWidget(image, 0, Qt::AlignTop);
    }
    m_text = styledLabel(QString(), 13, QFont::Normal, AppColors::onErrorContainer, this);
    m_text->setObjectName(QStringLiteral("rose_box_text"));
    row->addWidget(m_text, 1);
    // Without an offer m_retry keeps its null initialiser, which showFailure tests before touching
    // it.
    if (retry == Retry::offered) {
        m_retry = new QPushButton(QStringLiteral("Retry"), this);
        m_retry->setObjectName(QStringLiteral("rose_box_retry"));
        AppTheme::setKind(m_retry, Kind::text);
        connect(m_retry, &QPushButton::clicked, this, &RoseBox::retryClicked);
        row->addWidget(m_retry, 0, Qt::AlignTop);
    }
}

void RoseBox::setText(const QString& text)
{
    m_text->setText(text);
}

// A box built without the button ignores retryMayHelp. Calling setText alone leaves the button's
// visibility as it was.
void RoseBox::showFailure(const QString& message, bool retryMayHelp)
{
    setText(message);
    if (m_retry)
        m_retry->setVisible(retryMayHelp);
}

QString RoseBox::text() const
{
    return m_text->text();
}

}  // namespace trovel

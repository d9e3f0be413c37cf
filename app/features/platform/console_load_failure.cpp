/*
 * Shows a failed load through two widgets that hold the same text, a plain label and a box with a
 * retry button. showFailure() picks which one is visible, and the box's retry click is passed on
 * as this widget's own signal.
 */
#include "features/platform/console_load_failure.h"

#include "core/theme/app_colors.h"
#include "core/widgets/error_box.h"
#include "core/widgets/styled_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

ConsoleLoadFailure::ConsoleLoadFailure(const QString& key, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    // Equal stretches above and below keep the visible widget centred vertically.
    column->addStretch(1);
    m_message = styledLabel(QString(), 14, QFont::Normal, AppColors::error, this);
    m_message->setObjectName(key);
    m_message->setAlignment(Qt::AlignCenter);
    column->addWidget(m_message);
    m_retry = new ErrorBox(QString(), ErrorBox::Retry::offered, this);
    m_retry->setObjectName(key + QStringLiteral("_retry"));
    m_retry->setMaximumWidth(520);
    connect(m_retry, &ErrorBox::retryClicked, this, &ConsoleLoadFailure::retryClicked);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void ConsoleLoadFailure::showFailure(const QString& message, bool retryMayHelp)
{
    m_message->setText(message);
    // The two conditions are opposites, so exactly one widget is left unhidden.
    m_message->setVisible(!retryMayHelp);
    m_retry->setMessage(message);
    m_retry->setVisible(retryMayHelp);
}

}  // namespace trovel

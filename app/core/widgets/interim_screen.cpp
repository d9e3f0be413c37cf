/*
 * Lays out a placeholder page: a bold title, a note and an empty inner column, m_body, from top to
 * bottom.
 */
#include "core/widgets/interim_screen.h"

#include "core/theme/app_colors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

InterimScreen::InterimScreen(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("interim_title"));
    // Copying the label's own font keeps its family while size and weight change.
    QFont headingFont = heading->font();
    headingFont.setPixelSize(22);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto* note = new QLabel(tr("This screen is not built yet."), this);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::secondaryText.name()));
    layout->addWidget(heading);
    layout->addWidget(note);
    // Whatever is added to this column later appears below the note.
    m_body = new QVBoxLayout;
    layout->addLayout(m_body);
    // The stretch takes the spare height and holds the contents at the top.
    layout->addStretch(1);
}

}  // namespace trovel

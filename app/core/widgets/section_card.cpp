/*
 * Builds a titled card in two layout bands, a header line and a body, parted by a divider. The
 * constructor creates both bands and keeps their pointers, so that later calls can still add to
 * them: a trailing control goes into the header, rows go into the body. A text row is a labelled
 * row whose value is a label made here. Widgets end up as children of the card, so Qt frees them
 * with it.
 */
#include "core/widgets/section_card.h"

#include "core/widgets/icon_font.h"
#include "core/widgets/styled_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trovel {

namespace {

// The badge's ground: the accent at a sixth of its strength over white.
QColor sectionBadgeGround(const QColor& accent)
{
    // With 42 of 255 parts of accent, a channel of 0 becomes 255 - 42 = 213, and a channel of 255
    // stays 255. The product is taken before the division; dividing first would give 0 for
    // channels above 0.
    constexpr int strength = 42;
    const auto mix = [](int channel) { return 255 - (255 - channel) * strength / 255; };
    return QColor(mix(accent.red()), mix(accent.green()), mix(accent.blue()));
}

}  // namespace

SectionCard::SectionCard(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent,
                         const QColor& accent)
    : CardFrame(parent)
{
    auto* badge = new QLabel(this);
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 10px;").arg(sectionBadgeGround(accent).name()));
    badge->setPixmap(IconFont::icon(icon, accent, 20).pixmap(20, 20));

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(styledLabel(title, 15, QFont::Bold, AppColors::mainText, this));
    if (!subtitle.isEmpty())
        heading->addWidget(styledLabel(subtitle, 12, QFont::Normal, AppColors::secondaryText, this));
    m_top = new QHBoxLayout;
    m_top->setSpacing(12);
    m_top->addWidget(badge, 0, Qt::AlignTop);
    // The heading has the only stretch, so it takes the spare width and pushes controls added
    // later to the right edge.
    m_top->addLayout(heading, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::border.name()));

    m_body = new QVBoxLayout;
    m_body->setSpacing(10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(m_top);
    layout->addWidget(divider);
    layout->addLayout(m_body);
}

void SectionCard::addTrailing(QWidget* control)
{
    control->setParent(this);
    m_top->addWidget(control, 0, Qt::AlignVCenter);
}

void SectionCard::addRow(const QString& label, QWidget* value)
{
    // The row gets its place in the card through addLayout below, and that is also when value
    // becomes the card's child.
    auto* row = new QHBoxLayout;
    row->addWidget(styledLabel(label, 13, QFont::Normal, AppColors::secondaryText, this), 1);
    row->addWidget(value, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_body->addLayout(row);
}

QLabel* SectionCard::addTextRow(const QString& label, const QString& value)
{
    QLabel* text = styledLabel(value, 13, QFont::DemiBold, AppColors::mainText, this);
    // styledLabel turns wrapping on; the value is kept on one line, since its column has no
    // stretch and the label beside it takes the spare width.
    text->setWordWrap(false);
    addRow(label, text);
    return text;
}

}  // namespace trovel

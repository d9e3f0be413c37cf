/*
 * Lays a back button, a title and any added actions in one row. Actions are appended in call
 * order, and the title's stretch keeps them at the right end. Whether the back button shows is not
 * settled at construction: each show event queues a fresh look at the navigator. A spinner is laid
 * inside its action button, not in the row, so it takes no place of its own there.
 */
#include "core/widgets/screen_title_bar.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/navigator.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/spinner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace trovel {

namespace {

constexpr int actionIconSize = 22;

QToolButton* toolButton(const QString& icon, const QColor& color, const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(IconFont::icon(icon, color, actionIconSize));
    button->setToolTip(tooltip);
    // The button has an icon and no text, so the tooltip also serves as its name for screen
    // readers.
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

ScreenTitleBar::ScreenTitleBar(const QString& title, QWidget* parent)
    : QFrame(parent), m_back(toolButton(QStringLiteral("arrow_back"), AppColors::mainText, QStringLiteral("Back"), this))
{
    AppTheme::setKind(this, Kind::appBar);
    m_back->setObjectName(QStringLiteral("back_button"));
    // The navigator is looked up at each click, not held; without one a click does nothing.
    connect(m_back, &QToolButton::clicked, this, [] {
        if (Navigator* navigator = Navigator::root())
            navigator->back();
    });

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("title_bar_title"));
    // The label's default is to guess whether a text is rich, so a title with tags in it would be
    // rendered instead of shown as written.
    m_title->setTextFormat(Qt::PlainText);
    AppTheme::setKind(m_title, Kind::appBarTitle);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 6, 8, 6);
    m_row->setSpacing(4);
    m_row->addWidget(m_back);
    m_row->addWidget(m_title, 1);
}

void ScreenTitleBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QToolButton* ScreenTitleBar::addAction(const QString& icon, const QString& tooltip, const QString& key)
{
    QToolButton* button = toolButton(icon, AppColors::mainText, tooltip, this);
    button->setObjectName(key);
    m_row->addWidget(button);
    return button;
}

Spinner* ScreenTitleBar::addSpinner(QToolButton* action)
{
    auto* spinner = new Spinner(18, AppColors::mainText, action);
    // A widget can hold only one layout, so this is to be called once per action.
    auto* place = new QGridLayout(action);
    place->setContentsMargins(0, 0, 0, 0);
    place->addWidget(spinner, 0, 0, Qt::AlignCenter);
    spinner->hide();
    return spinner;
}

void ScreenTitleBar::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // A pushed route is shown before the navigator counts it, so look once the push is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The bar is the context object of the queued call, so Qt drops the call if the bar is
            // destroyed first. With no navigator the button is hidden.
            const Navigator* navigator = Navigator::root();
            m_back->setVisible(navigator && navigator->canPop());
        },
        Qt::QueuedConnection);
}

}  // namespace trovel

/*
 * Signs an administrator in to the console and, once the server accepts, replaces this page with
 * the console's shell. The constructor builds a single form and two pages, one for desktop widths
 * and one for narrower windows; chooseLayout moves the form to the page that suits the width, so
 * typed text survives a resize. A click on the button or Return in the password field goes through
 * submit, which starts the signIn coroutine unless one is already running. A refusal comes back
 * into the form's own failure box. The branding provider's changed signal rewrites the two texts
 * that carry the app name.
 */
#include "features/platform/platform_login_screen.h"

#include "core/api/api_error.h"
#include "core/async/detach.h"
#include "core/layout/responsive_context.h"
#include "core/services/app_services.h"
#include "core/services/branding_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/navigator.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/gradient_badge.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"
#include "features/platform/platform_api_client.h"
#include "features/platform/platform_shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int desktopFormWidth = 380;
constexpr int narrowCardWidth = 420;

// fromRgba reads the top byte as alpha, so the leading FF makes these colours opaque.
const QColor panelTop = QColor::fromRgba(0xFF042F2E);
const QColor panelMiddle = QColor::fromRgba(0xFF0F766E);
const QColor panelBottom = QColor::fromRgba(0xFF0E7490);
const QColor badgeEnd = QColor::fromRgba(0xFF2563EB);

// White at an opacity between 0 and 1, for text and shapes that should take on some of the
// gradient behind them.
QColor white(double opacity)
{
    QColor colour = Qt::white;
    colour.setAlphaF(opacity);
    return colour;
}

BoxDecoration panelDecoration()
{
    QLinearGradient gradient(0, 0, 1, 1);
    // In this mode the points (0, 0) and (1, 1) are fractions of the painted shape, so the
    // gradient runs from corner to corner at whatever size the panel has. Without it the whole
    // blend would fall within a single pixel.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, panelTop);
    gradient.setColorAt(0.5, panelMiddle);
    gradient.setColorAt(1, panelBottom);
    BoxDecoration decoration;
    decoration.gradient = gradient;
    decoration.border.width = 0;
    return decoration;
}

BoxDecoration translucentBox()
{
    BoxDecoration decoration;
    decoration.color = white(0.14);
    decoration.border = {white(0.22), 1};
    decoration.radius = 18;
    return decoration;
}

// The indigo filled button of the console; busy it stays indigo behind its white spinner.
QString indigoButtonStyle()
{
    // A fixed value, not derived at run time: if AppColors::secondary changes, this has to be
    // worked out again.
    const QColor hover = QColor(93, 85, 231);  // 8 % white over indigo
    // arg fills each repeat of a marker, so three arguments serve five places. The disabled rule
    // repeats the normal colours so that the button does not turn grey while it is busy.
    return QStringLiteral("QPushButton { background: %1; color: %2; }"
                          "QPushButton:hover { background: %3; }"
                          "QPushButton:disabled { background: %1; color: %2; }")
        .arg(AppColors::secondary.name(), AppColors::onSecondary.name(), hover.name());
}

}  // namespace

// The order of the steps matters. buildForm sets the fields and the button that the connections
// use, and the two page builders set the slots that chooseLayout fills and the labels that
// showBranding writes to. The form has no parent until chooseLayout adds it to a slot.
PlatformLoginScreen::PlatformLoginScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_client(services.platformApiClient())
    , m_branding(services.brandingProvider())
{
    AppTheme::fillBackground(this);

    m_form = buildForm();
    m_pages = new QStackedWidget(this);
    m_desktopPage = buildDesktopPage();
    m_narrowPage = buildNarrowPage();
    m_pages->addWidget(m_desktopPage);
    m_pages->addWidget(m_narrowPage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    connect(m_loginButton, &QPushButton::clicked, this, &PlatformLoginScreen::submit);
    connect(m_password, &QLineEdit::returnPressed, this, &PlatformLoginScreen::submit);
    connect(&m_branding, &BrandingProvider::changed, this, &PlatformLoginScreen::showBranding);

    showBranding();
    showError(std::nullopt);
    // The width may not be final yet, so this choice is provisional; showEvent and resizeEvent
    // make it again.
    chooseLayout();
    // What is typed first lands in the user name, or in the password once a user name stands.
    onFirstShow(this, [this] {
        (m_username->text().isEmpty() ? m_username : m_password)->setFocus(Qt::OtherFocusReason);
    });
}

// Returns the form without a parent. The page whose slot takes it becomes its parent, and that
// changes each time the form moves.
QWidget* PlatformLoginScreen::buildForm()
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("platform_login_form"));
    auto* username = new LabelledField(QStringLiteral("Username"), QStringLiteral("person"), form);
    m_username = username->edit();
    m_username->setObjectName(QStringLiteral("platform_username_field"));
    auto* password = new LabelledField(QStringLiteral("Password"), QStringLiteral("lock"), form);
    password->setObscured(true);
    m_password = password->edit();
    m_password->setObjectName(QStringLiteral("platform_password_field"));
    m_error = new FailureBox(QStringLiteral("platform_login_error"), FailureBox::Retry::none, {}, form);
    m_loginButton = new BusyButton(QStringLiteral("Log In"), Kind::filled, form);
    m_loginButton->setObjectName(QStringLiteral("platform_login_button"));
    m_loginButton->setStyleSheet(indigoButtonStyle());

    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(username);
    column->addWidget(password);
    column->addWidget(m_error);
    column->addWidget(m_loginButton);
    return form;
}

QWidget* PlatformLoginScreen::buildDesktopPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("platform_login_desktop"));

    auto* panel = new CardFrame(page, panelDecoration());
    auto* iconBox = new CardFrame(panel, translucentBox());
    iconBox->setFixedSize(72, 72);
    auto* icon = new QLabel(iconBox);
    icon->setPixmap(IconFont::icon(QStringLiteral("admin_panel_settings"), Qt::white, 40).pixmap(40, 40));
    auto* iconLayout = new QVBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(icon, 0, Qt::AlignCenter);
    auto* title = styledLabel(QStringLiteral("Platform Control Plane"), 34, QFont::Bold, Qt::white, panel);
    m_pitch = styledLabel(QString(), 16, QFont::Normal, white(0.85), panel);
    m_pitch->setObjectName(QStringLiteral("platform_login_pitch"));
    m_pitch->setMaximumWidth(520);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(56, 56, 56, 56);
    panelColumn->setSpacing(0);
    // This stretch and its equal below the pitch share the spare height, which keeps the block
    // centred vertically.
    panelColumn->addStretch(1);
    panelColumn->addWidget(iconBox);
    panelColumn->addSpacing(28);
    panelColumn->addWidget(title);
    panelColumn->addSpacing(14);
    panelColumn->addWidget(m_pitch);
    panelColumn->addStretch(1);

    auto* formColumn = new QWidget;
    auto* heading = styledLabel(QStringLiteral("Sign in"), 28, QFont::Bold, AppColors::mainText, formColumn);
    auto* line = styledLabel(QStringLiteral("Enter your platform admin credentials"), 14, QFont::Normal,
                             AppColors::secondaryText, formColumn);
    // The heading and its line are already in this layout when the form arrives, so addWidget in
    // chooseLayout puts the form beneath them.
    m_desktopSlot = new QVBoxLayout(formColumn);
    m_desktopSlot->setContentsMargins(0, 0, 0, 0);
    m_desktopSlot->setSpacing(0);
    m_desktopSlot->addWidget(heading);
    m_desktopSlot->addSpacing(6);
    m_desktopSlot->addWidget(line);
    m_desktopSlot->addSpacing(28);
    auto* formSide = new CentredScrollPage(formColumn, desktopFormWidth, page);

    auto* halves = new QHBoxLayout(page);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);
    // Equal stretch factors divide the width evenly between the panel and the form's side.
    halves->addWidget(panel, 1);
    halves->addWidget(formSide, 1);
    return page;
}

QWidget* PlatformLoginScreen::buildNarrowPage()
{
    auto* card = new CardFrame;
    card->setObjectName(QStringLiteral("platform_login_card"));
    auto* badge = new GradientBadge(QStringLiteral("admin_panel_settings"), AppColors::secondary, badgeEnd, 64, card);
    auto* title = styledLabel(QStringLiteral("Platform Admin"), 22, QFont::Bold, AppColors::mainText, card);
    title->setAlignment(Qt::AlignCenter);
    m_narrowSubtitle = styledLabel(QString(), 13, QFont::Normal, AppColors::secondaryText, card);
    m_narrowSubtitle->setObjectName(QStringLiteral("platform_login_subtitle"));
    m_narrowSubtitle->setAlignment(Qt::AlignCenter);
    // The card's own margins keep room for its shadows; the form sits inside the box.
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(28, 28, 28, 28);
    inner->setSpacing(0);
    inner->addWidget(badge, 0, Qt::AlignHCenter);
    inner->addSpacing(14);
    inner->addWidget(title);
    inner->addSpacing(4);
    inner->addWidget(m_narrowSubtitle);
    inner->addSpacing(24);
    // The card's own layout doubles as the slot: the form is appended last, under the subtitle and
    // its 24 pixels of space.
    m_narrowSlot = inner;
    card->setLayout(inner);

    auto* page = new CentredScrollPage(card, narrowCardWidth);
    page->setObjectName(QStringLiteral("platform_login_narrow"));
    return page;
}

// Puts the form on the page that suits the present width and brings that page to the front. It is
// cheap to call on every resize, since it returns early when nothing has to move.
void PlatformLoginScreen::chooseLayout()
{
    QWidget* wanted = ResponsiveContext(this).isDesktop() ? m_desktopPage : m_narrowPage;
    // Both tests are needed. The first page added to a QStackedWidget becomes current by itself,
    // so on the constructor's call the desktop page is already current while the form is on
    // neither page; the first test alone would leave a wide window without its form.
    if (m_pages->currentWidget() == wanted && wanted->isAncestorOf(m_form))
        return;
    // Adding the form to the other page's layout takes it out of the page it was on.
    (wanted == m_desktopPage ? m_desktopSlot : m_narrowSlot)->addWidget(m_form);
    // A widget is hidden when its parent changes, so the form has to be shown again after the
    // move.
    m_form->show();
    m_pages->setCurrentWidget(wanted);
}

void PlatformLoginScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
}

void PlatformLoginScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    chooseLayout();
}

// The shared entry for the button and the Return key. The busy test keeps a second Return from
// sending another login while the first is under way.
void PlatformLoginScreen::submit()
{
    if (m_loginButton->isBusy())
        return;
    detach(signIn());
}

QCoro::Task<> PlatformLoginScreen::signIn()
{
    // The screen can be destroyed while the login is awaited; this pointer then turns null, which
    // the coroutine could not tell from this.
    QPointer<PlatformLoginScreen> self(this);
    // The message is carried out of the block so that the busy state has ended before the error is
    // shown or the page is replaced.
    std::optional<QString> refusal;
    {
        BusyScope busy(m_loginButton);
        showError(std::nullopt);
        try {
            // Spaces around the user name are dropped, but the password goes out exactly as typed,
            // since a space may belong to it.
            co_await m_client.login(m_username->text().trimmed(), m_password->text());
        } catch (const ApiError& error) {
            refusal = error.message();
        }
    }
    // This test comes before any further use of the members or the navigator: if the screen has
    // gone in the meantime, neither the error nor the shell is shown.
    if (!Navigator::stillOpen(self))
        co_return;
    if (refusal) {
        showError(refusal);
        co_return;
    }
    // The routes below, the shop login among them, stay underneath.
    Navigator::root()->replace(new PlatformShell(m_services));
}

// With nullopt the box is emptied and hidden. Visibility follows the presence of an error and not
// its text, so a refusal with an empty message still shows the box.
void PlatformLoginScreen::showError(std::optional<QString> error)
{
    m_error->setMessage(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

// Writes both pages' texts, whichever is in front, so that a later change of layout needs no
// refresh.
void PlatformLoginScreen::showBranding()
{
    const QString& name = m_branding.appName();
    m_pitch->setText(QStringLiteral("Manage every ") + name +
                     QStringLiteral(" tenant — provisioning, plans, whitelabel branding, feature flags, and audit "
                                    "visibility, all from one place."));
    m_narrowSubtitle->setText(name + QStringLiteral(" — Super Admin Control Plane"));
}

}  // namespace trovel

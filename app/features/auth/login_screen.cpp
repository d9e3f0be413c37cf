/*
 * Builds the sign-in page and runs its three ways on: shop login, device registration and platform
 * login. The login button and the Return key both go through submit() to signIn(), which replaces
 * the page with the shop shell when the session reports success. The text of a failure is not
 * returned by the login: the session holds it, and showLastError() copies it to the page. The name
 * and tagline follow the branding provider in the same manner, through its changed signal and
 * showBranding().
 */
#include "features/auth/login_screen.h"

#include "core/async/detach.h"
#include "core/services/app_services.h"
#include "core/services/branding_provider.h"
#include "core/session/auth_session.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/first_show.h"
#include "core/ui/message_bar_host.h"
#include "core/ui/navigator.h"
#include "core/ui/routes.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/gradient_badge.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"
#include "features/auth/pair_device_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trovel {

namespace {

constexpr int loginColumnWidth = 420;

// The icon is drawn 4 pixels larger than the given size, so 14 gives an icon of 18 and 12 one of
// 16.
QPushButton* linkButton(const QString& text, const QString& icon, const QColor& color, int pixelSize,
                        QWidget* parent)
{
    auto* button = new QPushButton(IconFont::icon(icon, color, pixelSize + 4), text, parent);
    AppTheme::setKind(button, Kind::text);
    button->setCursor(Qt::PointingHandCursor);
    // A primary link keeps the theme's own text style, so its pixelSize sets the icon alone. The
    // platform link is in the secondary colour and takes this branch, which gives it 12 pixel
    // text.
    if (color != AppColors::primary)
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: %2px; padding: 6px 10px; }")
                                  .arg(color.name())
                                  .arg(pixelSize));
    return button;
}

}  // namespace

// The session and the branding provider are held as references, so the services must outlive this
// screen.
LoginScreen::LoginScreen(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_session(services.authSession())
    , m_branding(services.brandingProvider())
{
    AppTheme::fillBackground(this);

    // The column has no parent at first and is handed to the CentredScrollPage further down, once
    // its contents are laid out.
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("login_column"));

    auto* badge = new GradientBadge(QStringLiteral("storefront"), AppColors::primary, AppColors::success, 72, column);
    // The name and the tagline start empty, and showBranding() fills both before the constructor
    // ends.
    m_appName = styledLabel(QString(), 26, QFont::Bold, AppColors::mainText, column);
    m_appName->setObjectName(QStringLiteral("login_app_name"));
    m_appName->setAlignment(Qt::AlignCenter);
    m_tagline = styledLabel(QString(), 14, QFont::Normal, AppColors::secondaryText, column);
    m_tagline->setObjectName(QStringLiteral("login_tagline"));
    m_tagline->setAlignment(Qt::AlignCenter);

    auto* card = new CardFrame(column);
    auto* title = styledLabel(QStringLiteral("Shop Login"), 18, QFont::Bold, AppColors::mainText, card);
    auto* username = new LabelledField(QStringLiteral("Username"), QStringLiteral("person"), card);
    m_username = username->edit();
    m_username->setObjectName(QStringLiteral("username_field"));
    auto* password = new LabelledField(QStringLiteral("Password"), QStringLiteral("lock"), card);
    password->setObscured(true);
    m_password = password->edit();
    m_password->setObjectName(QStringLiteral("password_field"));
    m_error = new FailureBox(QStringLiteral("login_error"), FailureBox::Retry::none, {}, card);
    m_loginButton = new BusyButton(QStringLiteral("Log In"), Kind::filled, card);
    m_loginButton->setObjectName(QStringLiteral("login_button"));

    auto* form = new QVBoxLayout;
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(16);
    form->addWidget(title);
    form->addWidget(username);
    form->addWidget(password);
    form->addWidget(m_error);
    form->addWidget(m_loginButton);
    card->setLayout(form);

    auto* registerLink = linkButton(QStringLiteral("Register this device with a pairing code"),
                                    QStringLiteral("qr_code"), AppColors::primary, 14, column);
    registerLink->setObjectName(QStringLiteral("register_device_link"));
    auto* platformLink = linkButton(QStringLiteral("Platform Admin Login"), QStringLiteral("admin_panel_settings"),
                                    AppColors::secondaryText, 12, column);
    platformLink->setObjectName(QStringLiteral("platform_admin_link"));

    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(badge, 0, Qt::AlignHCenter);
    stack->addSpacing(16);
    stack->addWidget(m_appName);
    stack->addSpacing(6);
    stack->addWidget(m_tagline);
    stack->addSpacing(28);
    stack->addWidget(card);
    stack->addSpacing(16);
    stack->addWidget(registerLink, 0, Qt::AlignHCenter);
    stack->addSpacing(4);
    stack->addWidget(platformLink, 0, Qt::AlignHCenter);

    auto* scroll = new CentredScrollPage(column, loginColumnWidth, this);
    scroll->setObjectName(QStringLiteral("login_scroll"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    connect(m_loginButton, &QPushButton::clicked, this, &LoginScreen::submit);
    // Return in the password field takes the same path as the button, so both meet the same busy
    // test.
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::submit);
    connect(registerLink, &QPushButton::clicked, this, [this] { detach(registerDevice()); });
    // Nothing on this page depends on how the platform login ends, so the result of the push is
    // discarded.
    connect(platformLink, &QPushButton::clicked, this,
            [this] { (void)Navigator::root()->push(m_services.routes().platformLogin()); });
    // This runs on each change of the session and not just after a failure, so the box also
    // disappears when the error is cleared.
    connect(&m_session, &AuthSession::changed, this, &LoginScreen::showLastError);
    connect(&m_branding, &BrandingProvider::changed, this, &LoginScreen::showBranding);

    // The signals report later changes only. These two calls show what already stands, such as an
    // error the session held before this page was built.
    showBranding();
    showLastError();
    // What is typed first lands in the user name, or in the password once a user name stands.
    onFirstShow(this, [this] {
        (m_username->text().isEmpty() ? m_username : m_password)->setFocus(Qt::OtherFocusReason);
    });
}

void LoginScreen::submit()
{
    // The busy flag is the only guard against a second sign-in.
    if (m_loginButton->isBusy())
        return;
    detach(signIn());
}

// Runs one attempt and leaves the page only on success. After a failure the fields keep what was
// typed, ready for another try.
QCoro::Task<> LoginScreen::signIn()
{
    // The page can be destroyed while the login is under way, so its survival is checked through
    // this pointer before anything more is done.
    QPointer<LoginScreen> self(this);
    bool loggedIn = false;
    {
        // The busy state is tied to this block: it begins before the login is started and ends
        // before the page may be replaced.
        BusyScope busy(m_loginButton);
        // A QCoro task starts running when it is called, so login() has already reached its first
        // suspension when this line ends. Keeping the task in a variable leaves room to update the
        // page before waiting for it. The user name is trimmed but the password is not, since
        // spaces can be part of it.
        QCoro::Task<bool> attempt = m_session.login(m_username->text().trimmed(), m_password->text());
        // The attempt has cleared the last error before its request went out.
        showLastError();
        loggedIn = co_await std::move(attempt);
    }
    // Both conditions matter: a login that succeeds after the page was closed must not replace
    // whatever page is open by then.
    if (!Navigator::stillOpen(self) || !loggedIn)
        co_return;
    // The shell takes the place of this page and is not stacked on it, so going back does not lead
    // to the login.
    Navigator::root()->replace(m_services.routes().shopShell());
}

QCoro::Task<> LoginScreen::registerDevice()
{
    // The pairing page can stay open for a long time, so this page is checked again once it
    // closes.
    QPointer<LoginScreen> self(this);
    const std::optional<bool> registered =
        co_await Navigator::root()->pushFor<bool>(new PairDeviceScreen(m_services));
    // An empty optional is not equal to true, so closing the pairing page without a result ends
    // here just as a result of false does.
    if (!Navigator::stillOpen(self) || registered != true)
        co_return;
    // Registration does not sign anyone in, so the page stays as it is and only announces the
    // success.
    MessageBar bar;
    bar.text = QStringLiteral("Device registered — you can log in now");
    bar.duration = std::chrono::seconds(4);
    showMessageBar(std::move(bar));
}

// A tagline of "Fresh daily" becomes "Fresh daily · Store Login", while the name is shown
// unchanged.
void LoginScreen::showBranding()
{
    m_appName->setText(m_branding.appName());
    m_tagline->setText(m_branding.appTagline() + QStringLiteral(" · Store Login"));
}

// Visibility follows the presence of an error and not its text. Without one the message is emptied
// as well as hidden, so no old text remains in the box.
void LoginScreen::showLastError()
{
    const std::optional<QString>& error = m_session.lastError();
    m_error->setMessage(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

}  // namespace trovel

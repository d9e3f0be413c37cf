#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace trovel {

class AppServices;
class AuthSession;
class BrandingProvider;
class BusyButton;
class FailureBox;

// Where shop staff sign in. The error it shows is the session's last login error, so it
// follows the session rather than holding one of its own.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(AppServices& services, QWidget* parent = nullptr);

private:
    void submit();
    QCoro::Task<> signIn();
    QCoro::Task<> registerDevice();
    void showBranding();
    void showLastError();

    AppServices& m_services;
    AuthSession& m_session;
    BrandingProvider& m_branding;
    QLabel* m_appName;
    QLabel* m_tagline;
    QLineEdit* m_username;
    QLineEdit* m_password;
    FailureBox* m_error;
    BusyButton* m_loginButton;
};

}  // namespace trovel

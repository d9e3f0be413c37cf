#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace trovel {

class AppServices;
class BrandingProvider;
class BusyButton;
class FailureBox;
class PlatformApiClient;

// Where a super-administrator signs in to the console. Wide windows show a two-panel page,
// narrower ones the form alone in a card; the one form moves between them on resize.
class PlatformLoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit PlatformLoginScreen(AppServices& services, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildDesktopPage();
    QWidget* buildNarrowPage();
    void chooseLayout();
    void submit();
    QCoro::Task<> signIn();
    void showError(std::optional<QString> error);
    void showBranding();

    AppServices& m_services;
    PlatformApiClient& m_client;
    BrandingProvider& m_branding;
    QLineEdit* m_username = nullptr;
    QLineEdit* m_password = nullptr;
    FailureBox* m_error = nullptr;
    BusyButton* m_loginButton = nullptr;
    QWidget* m_form = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_desktopPage = nullptr;
    QWidget* m_narrowPage = nullptr;
    QVBoxLayout* m_desktopSlot = nullptr;
    QVBoxLayout* m_narrowSlot = nullptr;
    QLabel* m_pitch = nullptr;
    QLabel* m_narrowSubtitle = nullptr;
};

}  // namespace trovel

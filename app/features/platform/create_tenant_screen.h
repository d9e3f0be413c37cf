#pragma once

#include "core/ui/pending_form.h"
#include "features/platform/platform_requests.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;

namespace trovel {

class AppServices;
class BusyButton;
class FailureBox;

// "New Tenant": a client shop's business details, its starting plan and its first owner login,
// checked when "Create Tenant" is pressed and sent once; it pops with true when the server made
// the tenant. A create that failed is kept for the administrator: reopened, the form is refilled
// with it, and sent unchanged it repeats its Idempotency-Key.
class CreateTenantScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumPasswordLength = 8;

    explicit CreateTenantScreen(AppServices& services, QWidget* parent = nullptr);
    ~CreateTenantScreen() override;

    bool isSubmitting() const { return m_submitting; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Field {
        QLineEdit* edit;
        QLabel* message;  // none for an optional field
    };

    Field addField(QWidget* card, QBoxLayout* into, const QString& label, const QString& icon, const QString& key,
                   bool required);
    void fill(const NewTenant& draft);
    // Shows each failing field's message; answers whether every check passed.
    bool check();
    NewTenant draft() const;
    QCoro::Task<> submit();
    void applyState();
    void applyWidth();

    AppServices& m_services;
    PendingForm<NewTenant> m_create;
    bool m_submitting = false;
    std::optional<QString> m_errorText;

    Field m_legalName{};
    Field m_tradeName{};
    Field m_address{};
    Field m_city{};
    Field m_stateCode{};
    Field m_phone{};
    Field m_email{};
    QComboBox* m_plan = nullptr;
    Field m_ownerName{};
    Field m_ownerUsername{};
    Field m_ownerPassword{};
    FailureBox* m_error = nullptr;
    BusyButton* m_createButton = nullptr;
    QBoxLayout* m_centring = nullptr;
};

}  // namespace trovel

#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace trovel {

class ApiClient;
class SecureStorage;

// The application name and tagline shown in the shell and the login screens, fetched for this
// device. Notifies listeners (changed) after every successful refresh.
class BrandingProvider : public QObject {
    Q_OBJECT
public:
    BrandingProvider(ApiClient& api, SecureStorage& storage, QObject* parent = nullptr);

    const QString& appName() const { return m_appName; }
    const QString& appTagline() const { return m_appTagline; }

    // Never fails: any failure keeps the current texts and notifies nobody.
    QCoro::Task<> refresh();

Q_SIGNALS:
    void changed();

private:
    ApiClient& m_api;
    SecureStorage& m_storage;
    QString m_appName = QStringLiteral("Trovel");
    QString m_appTagline = QStringLiteral("Multi-Tenant Retail & Wholesale POS");
};

}  // namespace trovel

#pragma once

#include "core/session/key_value_store.h"

#include <QNetworkAccessManager>
#include <QString>

#include <memory>

namespace trovel {

// The downloads server this installation would take updates from. It offers no operation yet;
// the root registers it and no screen reads it.
class AppUpdateService {
public:
    static constexpr auto downloadsBaseUrl = "https://downloads.trovel.in";

    explicit AppUpdateService(std::unique_ptr<KeyValueStore> store) : m_store(std::move(store)) {}

private:
    QString m_baseUrl = QString::fromLatin1(downloadsBaseUrl);
    QNetworkAccessManager m_http;
    std::unique_ptr<KeyValueStore> m_store;
};

}  // namespace trovel

/*
 * Fetches the name and tagline for this device and puts them in place of the current texts. A
 * refresh gets the device id from storage, asks the server with it, reads the whole reply into a
 * local value and only then changes the members and notifies.
 */
#include "core/services/branding_provider.h"

#include "core/api/api_client.h"
#include "core/api/url_encoding.h"
#include "core/json/json_read.h"
#include "core/session/secure_storage.h"

#include <QPointer>

namespace trovel {

namespace {

struct Branding {
    std::optional<QString> appName;
    std::optional<QString> appTagline;

    static Branding fromJson(const Json& reply)
    {
        Branding branding{optionalString(reply, "app_name"), optionalString(reply, "app_tagline")};
        // Neither of these values is kept, but a check that throws makes refresh discard the whole
        // reply, name and tagline included.
        checkStringOrNull(reply, "logo_url");
        checkStringOrNull(reply, "primary_color");
        return branding;
    }
};

}  // namespace

BrandingProvider::BrandingProvider(ApiClient& api, SecureStorage& storage, QObject* parent)
    : QObject(parent), m_api(api), m_storage(storage)
{
}

QCoro::Task<> BrandingProvider::refresh()
{
    // Turns null if this object is destroyed during a wait, so it is tested before a member is
    // touched again.
    const QPointer<BrandingProvider> self(this);
    Branding branding;
    try {
        const QString deviceUuid = co_await m_storage.getOrCreateDeviceUuid();
        if (!self)
            co_return;
        const QString path = QStringLiteral("/api/v1/branding?device_uuid=")
                             + encodeQueryComponent(deviceUuid);
        const Json reply = co_await m_api.getUnauthed(path);
        branding = Branding::fromJson(reply);
    } catch (...) {
        // Branding is cosmetic: without it the default texts stay.
        co_return;
    }
    if (!self)
        co_return;
    // A text absent from the reply leaves the current one: a reply with only a name keeps the
    // tagline.
    if (branding.appName)
        m_appName = *branding.appName;
    if (branding.appTagline)
        m_appTagline = *branding.appTagline;
    Q_EMIT changed();
}

}  // namespace trovel

#pragma once

#include "core/ids/uuid.h"
#include "features/products/location_detail.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;

// The stock location administration, made per use around the shared client; it keeps nothing.
// Request failures are the client's ApiError, unchanged; a malformed reply is a ReadError. Ids
// are percent-encoded where they enter a path. The code of an existing location is never sent.
class LocationAdminApi {
public:
    explicit LocationAdminApi(ApiClient& api) : m_api(api) {}

    // GET /api/v1/locations/all: every location, inactive ones included, in reply order.
    QCoro::Task<std::vector<LocationDetail>> listAll();
    // POST /api/v1/locations with {"code", "name", "type"} under the Idempotency-Key; a form
    // saved again unchanged passes the same key.
    QCoro::Task<LocationDetail> create(QString code, QString name, QString type, QString idempotencyKey = newUuidV4());
    // PUT /api/v1/locations/{id} with {"name", "type"}.
    QCoro::Task<> update(QString id, QString name, QString type);
    // POST /api/v1/locations/{id}/status with {"active": flag}.
    QCoro::Task<> setActive(QString id, bool active);

private:
    ApiClient& m_api;
};

}  // namespace trovel

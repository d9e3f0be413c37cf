#pragma once

#include "core/decimal.h"
#include "core/json/json.h"
#include "features/contra/contra_line_draft.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace trovel {

class ApiClient;

// The reply to a posted contra.
struct PostContraResult {
    QString contraNumber;
    Decimal totalValue;

    // "contra_id" must be text, though it is not kept.
    static PostContraResult fromJson(const Json& object);
};

// What one post of a contra sends.
struct ContraPost {
    QString customerId;
    std::vector<ContraLineDraft> lines;
    QString locationId;
    QString sourceReference;  // left out when empty (the caller trims it)

    Json toJson() const;
};

// The contra post, made per use around the shared client. It catches nothing.
class ContraApi {
public:
    explicit ContraApi(ApiClient& api) : m_api(api) {}

    // POST /api/v1/contra. The body has no repeat key of its own, so the idempotency key makes
    // a repeat of the same contra harmless.
    QCoro::Task<PostContraResult> postContra(ContraPost post, QString idempotencyKey);

private:
    ApiClient& m_api;
};

}  // namespace trovel

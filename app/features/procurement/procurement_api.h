#pragma once

#include "core/json/json.h"
#include "features/procurement/grn_line_draft.h"
#include "features/procurement/grn_records.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace trovel {

class ApiClient;

// What one post of a goods-received note sends; every line goes into the one location.
struct GRNPost {
    QString supplierId;
    QString locationId;
    std::vector<GRNLineDraft> lines;
    QString supplierDocumentNo{};  // left out when empty (the caller trims it)
    QString vehicleNo{};           // likewise
    bool overrideTare = false;
    std::optional<QString> overrideTareReason{};

    Json toJson() const;
};

// The goods-receipt post, made per use around the shared client. It catches nothing.
class ProcurementApi {
public:
    explicit ProcurementApi(ApiClient& api) : m_api(api) {}

    // POST /api/v1/procurement/grns. The body has no repeat key of its own, so the idempotency
    // key makes a repeat of the same note, by the caller or by the HTTP layer, harmless.
    QCoro::Task<PostGRNResult> postGRN(GRNPost post, QString idempotencyKey);

private:
    ApiClient& m_api;
};

// The history of posted goods-received notes.
class GRNHistoryApi {
public:
    explicit GRNHistoryApi(ApiClient& api) : m_api(api) {}

    // The first 50 notes matching the query, sent as typed (an empty query lists all).
    QCoro::Task<std::vector<GRNSummary>> list(QString query);
    QCoro::Task<GRNDetail> getDetail(QString grnId);

    static QString listPath(const QString& query);

private:
    ApiClient& m_api;
};

}  // namespace trovel

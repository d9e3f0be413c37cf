#pragma once

#include "features/staff/staff_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace trovel {

class ApiClient;

// The shop's staff accounts and roles, made per use around the shared client; it keeps nothing
// and catches nothing. Ids are percent-encoded where they enter a path. Values go as given:
// trimming and the password rule are the callers'. An empty phone or e-mail is left out.
//
// The posts whose bodies carry no repeat key of their own (create, setActive, resetPassword)
// send the caller's key as the Idempotency-Key header, so a post the connection sends twice
// changes the account once.
class StaffApi {
public:
    explicit StaffApi(ApiClient& api) : m_api(api) {}

    // GET /api/v1/users, with ?q= and the untrimmed query form-encoded when it is not empty.
    QCoro::Task<std::vector<StaffSummary>> list(QString query);
    QCoro::Task<StaffDetail> getDetail(QString id);
    // "role_ids" only when there are some. Answers the new account's id.
    QCoro::Task<QString> create(QString username, QString password, QString displayName,
                                std::optional<QString> phone, std::optional<QString> email, QStringList roleIds,
                                QString idempotencyKey);
    QCoro::Task<> update(QString id, QString displayName, QString phone, QString email);
    QCoro::Task<> setActive(QString id, bool active, QString idempotencyKey);
    // The whole new set, sent even when empty.
    QCoro::Task<> setRoles(QString id, QStringList roleIds);
    QCoro::Task<> resetPassword(QString id, QString newPassword, QString idempotencyKey);
    QCoro::Task<std::vector<Role>> listRoles();

private:
    ApiClient& m_api;
};

}  // namespace trovel

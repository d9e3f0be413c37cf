#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace trovel {

class ApiClient;

// Reads back a product a write has just stored, as that write's own confirmation. The server took
// the write by then, so this read's failure is printed after lead, never thrown: shown as a
// refusal, it would invite the same write again.
QCoro::Task<> readStoredProductBack(ApiClient* api, QString productId, QString lead);

}  // namespace trovel

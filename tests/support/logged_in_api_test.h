#pragma once

#include "logged_in_api.h"

#include <QObject>

#include <memory>

namespace trovel::test {

// The base of a test of a REST wrapper: each test case starts with a fresh fake server and a
// client logged in to it.
class LoggedInApiTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<LoggedInApi> m_fixture;
    FakeApiServer* m_server = nullptr;
    ApiClient* m_api = nullptr;

private Q_SLOTS:
    void init();
    void cleanup();
};

}  // namespace trovel::test

/*
 * Builds a new fixture before each test function and destroys it afterwards; m_server and m_api
 * point into it.
 */
#include "logged_in_api_test.h"

#include <QTest>

namespace trovel::test {

void LoggedInApiTest::init()
{
    m_fixture = std::make_unique<LoggedInApi>();
    QVERIFY(m_fixture->listening);
    m_server = &m_fixture->server;
    m_api = m_fixture->api.get();
}

void LoggedInApiTest::cleanup()
{
    m_fixture.reset();
}

}  // namespace trovel::test

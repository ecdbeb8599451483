#include "service/NetworkHttpSession.h"
#include "tests/support/Await.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/TunnelProxy.h"

#include <gmock/gmock.h>

namespace roost::test {

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

using Send = LoopbackServer::Send;

HttpRequest get(const QUrl& url)
{
    HttpRequest request;
    request.url = url;
    request.headers = {{"Authorization", "Bearer canary"}};
    return request;
}

QByteArray proxyAddress(quint16 port)
{
    return "http://user:pass%40word@127.0.0.1:" + QByteArray::number(port);
}

class NetworkHttpSessionProxy : public testing::Test {
protected:
    HttpResult send(const QUrl& url) { return await(session.send(get(url), {})); }

    LoopbackServer server;
    NetworkHttpSession session;
    ScopedVariable noExceptions{"no_proxy", std::nullopt};
    ScopedVariable noExceptionsEither{"NO_PROXY", std::nullopt};
};

} // namespace

TEST_F(NetworkHttpSessionProxy, AsksTheProxyOfTheEnvironmentForAPlainAddress)
{
    const ScopedVariable proxy("http_proxy", proxyAddress(server.port()));
    server.answer({Send{httpAnswer(200, "through the proxy")}});

    const HttpResult result = send(QUrl(QStringLiteral("http://roost.invalid/a?b=c")));

    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "through the proxy");
    EXPECT_THAT(server.requests().front().toStdString(),
                AllOf(StartsWith("GET http://roost.invalid/a?b=c HTTP/1.1\r\nHost: roost.invalid\r\n"),
                      HasSubstr("\r\nProxy-Authorization: Basic dXNlcjpwYXNzQHdvcmQ=\r\n")));
}

TEST_F(NetworkHttpSessionProxy, GoesThroughATunnelToASecureAddress)
{
    const TestCertificate certificate = TestCertificate::make(QStringLiteral("DNS:roost.invalid"));
    const ScopedTrust trust(certificate.certificate);
    LoopbackServer secure(certificate.forServer());
    secure.answer({Send{httpAnswer(200, "through the tunnel")}});
    const TunnelProxy tunnel(secure.port());
    const ScopedVariable proxy("https_proxy", proxyAddress(tunnel.port()));

    const HttpResult result = send(QUrl(QStringLiteral("https://roost.invalid/a?b=c")));

    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "through the tunnel");
    EXPECT_THAT(secure.requests().front().toStdString(),
                AllOf(StartsWith("GET /a?b=c HTTP/1.1\r\nHost: roost.invalid\r\n"),
                      Not(HasSubstr("Proxy-Authorization"))));
    ASSERT_THAT(tunnel.requests(), SizeIs(1));
    EXPECT_THAT(tunnel.requests().front().toStdString(),
                AllOf(StartsWith("CONNECT roost.invalid:443 "), Not(HasSubstr("canary"))));
}

TEST_F(NetworkHttpSessionProxy, TellsAProxyThatRefusesTheTunnel)
{
    const ScopedVariable proxy("https_proxy", proxyAddress(server.port()));
    server.answer({Send{httpAnswer(502, "")}});

    const HttpResult result = send(QUrl(QStringLiteral("https://roost.invalid/")));

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, HttpFailure::Kind::transport);
    EXPECT_THAT(server.requests(), SizeIs(1));
    EXPECT_THAT(server.requests().front().toStdString(), Not(HasSubstr("canary")));
}

TEST_F(NetworkHttpSessionProxy, TellsAProxyThatIsNotThere)
{
    quint16 port = 0;
    {
        const LoopbackServer gone;
        port = gone.port();
    }
    const ScopedVariable proxy("http_proxy", proxyAddress(port));
    const ScopedVariable secureProxy("https_proxy", proxyAddress(port));

    const HttpResult refused = std::unexpected(HttpFailure{HttpFailure::Kind::transport, -1004});
    EXPECT_EQ(send(QUrl(QStringLiteral("http://roost.invalid/"))), refused);
    EXPECT_EQ(send(QUrl(QStringLiteral("https://roost.invalid/"))), refused);
}

TEST_F(NetworkHttpSessionProxy, NeverAsksAProxyForWhatRunsOnThisMachine)
{
    LoopbackServer proxyServer;
    const ScopedVariable proxy("http_proxy", proxyAddress(proxyServer.port()));
    server.answer({Send{httpAnswer(200, "direct")}});

    for (const char16_t* host : {u"127.0.0.1", u"localhost"}) {
        QUrl url = server.url();
        url.setHost(QString::fromUtf16(host));
        const HttpResult result = send(url);

        EXPECT_TRUE(result && result->body == "direct") << url.host().toStdString();
    }
    EXPECT_EQ(proxyServer.connections(), 0);
}

} // namespace roost::test

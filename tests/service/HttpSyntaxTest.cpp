#include "service/HttpSyntax.h"

#include <gmock/gmock.h>

namespace roost::test {

namespace {

using HttpSyntax::Target;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

HttpRequest get(const char* url)
{
    HttpRequest request;
    request.url = QUrl(QString::fromUtf8(url));
    return request;
}

std::string text(const HttpRequest& request, Target target = Target::origin,
                 const QByteArray& proxyAuthorization = {})
{
    return HttpSyntax::requestBytes(request, target, proxyAuthorization).value_or("nothing").toStdString();
}

} // namespace

TEST(HttpSyntax, WritesAGet)
{
    HttpRequest request = get("https://a.example/x?y=1");
    request.headers = {{"Accept", "application/json"}};

    EXPECT_EQ(text(request), "GET /x?y=1 HTTP/1.1\r\n"
                             "Host: a.example\r\n"
                             "Accept: application/json\r\n"
                             "Accept-Encoding: gzip\r\n"
                             "User-Agent: BriskenRoost\r\n"
                             "Connection: close\r\n"
                             "\r\n");
}

TEST(HttpSyntax, NamesTheHostAsItMustBeCalled)
{
    EXPECT_THAT(text(get("http://a.example")), StartsWith("GET / HTTP/1.1\r\nHost: a.example\r\n"));
    EXPECT_THAT(text(get("http://a.example:8080")), HasSubstr("\r\nHost: a.example:8080\r\n"));
    EXPECT_THAT(text(get("http://[::1]:8080/")), HasSubstr("\r\nHost: [::1]:8080\r\n"));
    EXPECT_THAT(text(get("http://bücher.example/")), HasSubstr("\r\nHost: xn--bcher-kva.example\r\n"));
}

TEST(HttpSyntax, KeepsAnEmptyQueryAndLeavesUserInformationAndFragmentOut)
{
    EXPECT_THAT(text(get("http://user:password@a.example/x?#y")),
                StartsWith("GET /x? HTTP/1.1\r\nHost: a.example\r\n"));
    EXPECT_THAT(text(get("http://user:password@a.example/x?#y")), Not(HasSubstr("password")));
}

TEST(HttpSyntax, WritesTheWholeAddressForAProxyThatForwards)
{
    const std::string forwarded = text(get("http://user:password@[::1]:81?x"), Target::absolute, "Basic abc");

    EXPECT_THAT(forwarded, StartsWith("GET http://[::1]:81/?x HTTP/1.1\r\nHost: [::1]:81\r\n"));
    EXPECT_THAT(forwarded, HasSubstr("\r\nProxy-Authorization: Basic abc\r\n"));
    EXPECT_THAT(text(get("http://a.example"), Target::absolute), Not(HasSubstr("Proxy-Authorization")));
    EXPECT_THAT(text(get("http://a.example"), Target::origin, "Basic abc"),
                Not(HasSubstr("Proxy-Authorization")));
}

TEST(HttpSyntax, WritesNothingWhenAHeaderCannotBeSent)
{
    for (const auto& header :
         {std::pair<QByteArray, QByteArray>("A", "b\r\nC: d"), {"A", "b\x7f"}, {"A b", "c"}, {"", "x"}}) {
        HttpRequest request = get("http://a.example");
        request.headers = {header};
        EXPECT_EQ(text(request), "nothing") << header.first.constData();
    }
    HttpRequest request = get("http://a.example");
    request.headers = {{"X-It's_a~token!", "tab\there, ünicode"}};
    EXPECT_THAT(text(request), HasSubstr("\r\nX-It's_a~token!: tab\there, ünicode\r\n"));
}

TEST(HttpSyntax, ReadsLengthsAndSizesOfDigitsAlone)
{
    EXPECT_EQ(HttpSyntax::parseLength("0042"), 42);
    EXPECT_EQ(HttpSyntax::parseLength("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(HttpSyntax::parseChunkSize("1aF"), 0x1af);
    EXPECT_EQ(HttpSyntax::parseChunkSize("7fffffffffffffff \t; a=b"), std::numeric_limits<qint64>::max());
    for (const char* digits : {"", " 1", "1 ", "+1", "-1", "0x1", "1.0", "9223372036854775808"}) {
        EXPECT_EQ(HttpSyntax::parseLength(digits), std::nullopt) << digits;
    }
    for (const char* digits : {"", ";", "+1", "-1", "0x1", "1h", "8000000000000000"}) {
        EXPECT_EQ(HttpSyntax::parseChunkSize(digits), std::nullopt) << digits;
    }
}

} // namespace roost::test

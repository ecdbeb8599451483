#include "service/SecureURL.h"

#include <gtest/gtest.h>

namespace roost::test {

namespace {

void expectSecure(const std::string& text)
{
    const auto url = secureURL(text);
    ASSERT_TRUE(url.has_value()) << text;
    EXPECT_EQ(url->text(), text);
}

void expectInsecure(const std::string& text)
{
    const auto url = secureURL(text);
    EXPECT_FALSE(url.has_value()) << text;
    if (!url) {
        EXPECT_EQ(url.error(), RoostAuthError::insecureEndpoint(text));
    }
}

bool sameOrigin(const char* a, const char* b)
{
    return roost::sameOrigin(QUrl{QString::fromUtf8(a)}, QUrl{QString::fromUtf8(b)});
}

} // namespace

TEST(SecureURL, AcceptsHttpsAndKeepsItsTextAsReceived)
{
    expectSecure("https://roost.example");
    expectSecure("https://Roost.Example:443/%7Ea?b=%2f#c");
    expectSecure("HTTPS://roost.example/token");
    expectSecure("https://user:secret@roost.example/");
    expectSecure("https://192.168.1.7/");
    expectSecure("https://[2001:db8::1]:8443/");
}

TEST(SecureURL, AcceptsHttpForThisMachineByItsThreeNames)
{
    expectSecure("http://localhost:8080/token");
    expectSecure("http://LocalHost/");
    expectSecure("http://127.0.0.1:1/");
    expectSecure("HTTP://[::1]/");
    expectSecure("http://[::1]:9000/a?b");
    expectSecure("http://evil.example@localhost/");
}

TEST(SecureURL, RefusesHttpForEveryOtherHost)
{
    for (const char* text :
         {"http://roost.example/", "http://192.168.1.7/", "http://10.0.0.1:8080/token", "http://localhost./",
          "http://localhost.evil/", "http://localhost@evil.example/", "http://localhost:80@evil.example/",
          "http://127.0.0.1.evil/", "http://127.0.0.2/", "http://127.1/", "http://2130706433/",
          "http://0.0.0.0/", "http://[::]/", "http://[::ffff:127.0.0.1]/", "http://[0:0:0:0:0:0:0:1]/",
          "http://%6cocalhost/", "http://evil.example/@localhost", "http://evil.example#@localhost",
          "http://evil.example?@localhost/"}) {
        expectInsecure(text);
    }
}

TEST(SecureURL, RefusesWhatIsNoAddressOrHasNoHost)
{
    for (const char* text :
         {"", "roost.example", "//roost.example", "/token", "https:", "https://", "https:///token",
          "https:roost.example", "ftp://localhost/", "javascript:alert(1)", "file:///etc/passwd",
          "https://roost.example/\n", "https://roost.example/a b", " https://roost.example",
          "https://ro\tost/", "https://roost.example/%zz", "https://[::1", "https://roost.example:99999/",
          "http://::1/"}) {
        expectInsecure(text);
    }
    expectInsecure(std::string("https://roost.example/\0x", 24));
    expectInsecure("https://roost.example/\xff");
}

TEST(SameOrigin, ComparesSchemeAndHostInAnyCase)
{
    EXPECT_TRUE(sameOrigin("https://Roost.example/a", "HTTPS://roost.EXAMPLE?b"));
    EXPECT_FALSE(sameOrigin("https://roost.example", "http://roost.example"));
    EXPECT_FALSE(sameOrigin("https://roost.example", "https://evil.example"));
    EXPECT_FALSE(sameOrigin("https://roost.example", "https://roost.example."));
    EXPECT_TRUE(sameOrigin("relative/a", "relative/b"));
}

TEST(SameOrigin, TakesAWrittenDefaultPortForAnotherOrigin)
{
    EXPECT_FALSE(sameOrigin("https://roost.example:443", "https://roost.example"));
    EXPECT_TRUE(sameOrigin("https://roost.example:443", "https://roost.example:443/x"));
    EXPECT_FALSE(sameOrigin("http://localhost:80", "http://localhost:81"));
}

} // namespace roost::test

#include "model/LogRedaction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace roost::RoostLog {
namespace {

std::string cleaned(std::string_view line)
{
    return redacted(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))).toStdString();
}

/// Stands in every line in the place of a secret.
constexpr std::string_view canary = "CANARY";

void expectNoCanary(std::string_view line)
{
    ASSERT_TRUE(line.contains(canary)) << "this line tests nothing: " << line;
    EXPECT_FALSE(cleaned(line).contains(canary)) << line << "\nbecame\n" << cleaned(line);
}

TEST(Redacted, LeavesOrdinaryLinesAsTheyAre)
{
    for (const char* line :
         {"", "refresh: updated", "sign-in started", "snapshot request failed: -1001",
          "refresh: failed (unavailable, retry after 120 s), keeping the last numbers",
          "request to roost.brisken.world failed: 0", "https://roost.brisken.world/api/roost/v1/widget",
          "updates are off: SUFeedURL: not https; SUPublicEDKey: missing",
          "Brisken Roost: could not write the widget snapshot (No space left on device)",
          "a token is refreshed, what now? #1", "exit code 3, state idle", "caf\u00E9 \U0001F600"}) {
        EXPECT_EQ(cleaned(line), line);
    }
}

TEST(Redacted, TakesTokensOutOfHeaders)
{
    EXPECT_EQ(cleaned("Authorization: Bearer CANARY"), "Authorization: …");
    EXPECT_EQ(cleaned("sent bearer CANARY to host"), "sent bearer … to host");
    for (const char* line :
         {"Bearer CANARY", "BEARER  CANARY", "bearer\tCANARY", "bearer\nCANARY",
          "Basic CANARY==", "x=Bearer CANARY", "Bearer CANARY'CANARY", "Bearer abc,CANARY", "Bearer a;CANARY",
          "Bearer \"CANARY\"", "Bearer 'CANARY'", "header \"Authorization\": \"Bearer CANARY\"",
          "Authorization: CANARY", "authorization:CANARY", "Proxy-Authorization: Digest a=b, response=CANARY",
          "Cookie: a=b; sid=CANARY", "Set-Cookie: CANARY; Path=/", "(\"Authorization\", \"Bearer CANARY\")",
          "Authorization: Bearer a-b._~+/CANARY=="}) {
        expectNoCanary(line);
    }
}

TEST(Redacted, TakesQueriesAndFragmentsOutOfAddresses)
{
    EXPECT_EQ(cleaned("opening https://host/path?client=CANARY now"), "opening https://host/path?… now");
    EXPECT_EQ(cleaned("QUrl(\"https://host/p?x=CANARY\")"), "QUrl(\"https://host/p?…\")");
    for (const char* line : {"https://host?CANARY",
                             "https://host/?CANARY",
                             "HTTPS://HOST/P?Q=CANARY",
                             "http://host:80/#CANARY",
                             "https://host/a?b#CANARY",
                             "briskenroost://oauth/callback?code=CANARY&state=CANARY&iss=x",
                             "briskenroost:/callback?anything=CANARY",
                             "<https://host/?CANARY>",
                             "'https://host/?CANARY'",
                             "https://host/it's?who=CANARY",
                             "https://host/?a='CANARY'",
                             "https://host/?a=b'c&d=CANARY",
                             "https://host/?a=%22CANARY%22",
                             "https://host/?a=b;c=CANARY,d=CANARY",
                             "https://host/a,b;c?CANARY",
                             "(https://host/?a=(CANARY))",
                             "https://[::1]:8080/p?CANARY",
                             "https://b\u00FCcher.example/?CANARY",
                             "url=https://host/?CANARY",
                             "a https://one/?CANARY b https://two/?CANARY c",
                             "data:text/plain?CANARY",
                             "mailto:a@b?subject=CANARY"}) {
        expectNoCanary(line);
    }
}

TEST(Redacted, TakesUserInfoOutOfAddresses)
{
    EXPECT_EQ(cleaned("proxy http://user:CANARY@host:3128/ refused"), "proxy http://…@host:3128/ refused");
    for (const char* line :
         {"https://CANARY@host", "https://user:CANARY@host/p", "HTTP://:CANARY@host",
          "socks5://u:CANARY@host:1080", "https://user:it'sCANARY@host/", "https://user:p@CANARY@host/",
          "https://us er https://user:CANARY@host", "https://user:a%40CANARY@host/?x"}) {
        expectNoCanary(line);
    }
    EXPECT_EQ(cleaned("https://host/a@b"), "https://host/a@b");
}

TEST(Redacted, TakesSecretFieldsOutOfForms)
{
    EXPECT_EQ(cleaned("grant_type=refresh_token&refresh_token=CANARY&client_id=abc"),
              "grant_type=refresh_token&refresh_token=…&client_id=abc");
    EXPECT_EQ(cleaned("code=CANARY&redirect_uri=x&code_verifier=CANARY"),
              "code=…&redirect_uri=x&code_verifier=…");
    for (const char* line : {"token=CANARY",          "access_token=CANARY",
                             "id_token=CANARY",       "TOKEN=CANARY",
                             "client_secret=CANARY",  "password=CANARY",
                             "state=CANARY",          "code_challenge=CANARY",
                             "a=b&state=CANARY",      "?code=CANARY",
                             "/callback?code=CANARY", "cookie=CANARY",
                             "authorization=CANARY",  "x-csrf-token=CANARY",
                             "refreshToken=CANARY",   "token=a%2BCANARY%3D",
                             "token=it'sCANARY",      "token=a,CANARY",
                             "token=a;CANARY",        "registration_access_token=CANARY",
                             "token='CANARY'",        "scope=a&token=CANARY&scope=b&token=CANARY"}) {
        expectNoCanary(line);
    }
    EXPECT_EQ(cleaned("postcode=1234&estate=x"), "postcode=1234&estate=x");
}

TEST(Redacted, TakesSecretFieldsOutOfJson)
{
    EXPECT_EQ(cleaned(R"({"access_token":"CANARY","expires_in":3600})"),
              R"({"access_token":…,"expires_in":3600})");
    for (const char* line : {R"({"refresh_token":"CANARY"})",
                             R"({ "access_token" : "CANARY" })",
                             R"({"token":"a\"CANARY"})",
                             R"({"token":"a\\\"CANARY"})",
                             R"({"token":"CANARY)",
                             R"({"code":"CANARY","state":"CANARY"})",
                             R"({'refresh_token': 'CANARY'})",
                             R"({"client_secret":"two words CANARY"})",
                             R"({"token":CANARY})",
                             R"({"code":12CANARY})",
                             R"({"code_verifier":"CANARY"})",
                             R"({"password":"CANARY"})",
                             R"({"ACCESS_TOKEN":"CANARY"})",
                             R"({"registration_access_token":"CANARY"})",
                             R"({"accessToken":"CANARY"})",
                             R"({"token":["CANARY"]})",
                             R"({"token":[ "a", "CANARY" ]})",
                             R"("token"="CANARY")",
                             R"("{\"access_token\":\"CANARY\"}")",
                             R"("{\"access_token\": \"a\", \"refresh_token\": \"CANARY\"}")",
                             R"("{\\\"access_token\\\":\\\"CANARY\\\"}")",
                             "{\"refresh_token\":\n\t\"CANARY\"}"}) {
        expectNoCanary(line);
    }
}

TEST(Redacted, LetsNothingForgeASecondLine)
{
    EXPECT_EQ(cleaned("a\nb\r\nc"), "a b  c");
    EXPECT_EQ(cleaned("a\x1B[2Jb\x07"
                      "c\x7F"),
              "a [2Jb c ");
    EXPECT_EQ(cleaned("a\u0085b\u2028c\u2029d\u009Be"), "a b c d e");
    EXPECT_EQ(cleaned(std::string_view{"a\0b\tc\vd\fe", 9}), "a b c d e");
    EXPECT_EQ(cleaned("name\n2025-01-01 00:00:00.000 refresh: updated"),
              "name 2025-01-01 00:00:00.000 refresh: updated");
}

TEST(Redacted, CutsAtAThousandCharacters)
{
    const QString thousand(1000, QLatin1Char('x'));
    EXPECT_EQ(redacted(thousand), thousand);
    const QString cut = redacted(thousand + QLatin1Char('x'));
    EXPECT_EQ(cut, QString(999, QLatin1Char('x')) + QChar{0x2026});
    const QString words = QStringLiteral("word ").repeated(10'000);
    EXPECT_EQ(redacted(words), words.left(999) + QChar{0x2026});
}

TEST(Redacted, MakesRoomForWhatFollowsALongSecret)
{
    const QString query = QStringLiteral("https://host/?") + QString(2000, QLatin1Char('x'));
    EXPECT_EQ(redacted(query + QStringLiteral(" failed")), QStringLiteral("https://host/?… failed"));
}

TEST(Redacted, ShowsNoSecretThatTheCutFallsInto)
{
    // Whatever of the secret is beyond the cut, what stands before it is not shown either.
    for (qsizetype before = 3900; before < 4020; ++before) {
        for (const char* secret :
             {"https://user:CANARYCANARYCANARY@host/", "https://host/?q=CANARYCANARYCANARY",
              "refresh_token=CANARYCANARYCANARY", "{\"refresh_token\":\"CANARYCANARYCANARY\"}"}) {
            // The address in front becomes so short that the cut part comes into what is shown.
            QString line = QStringLiteral("https://host/?");
            line += QString(before - line.size() - 1, QLatin1Char('x')) + QLatin1Char(' ');
            line += QString::fromLatin1(secret) + QString(2000, QLatin1Char(' '));
            EXPECT_FALSE(redacted(line).contains(QLatin1String("CANARY"))) << before << " " << secret;
        }
    }
}

TEST(Redacted, IsNotHeldUpByAMegabyteHoweverItLooks)
{
    for (const char* piece : {"x",          "a-",     "a.",          "a:",    "a:/",     "a://",
                              "token",      "token=", "\"token\":",  "\\\"",  "Bearer ", "https://",
                              "https://a@", "?",      "#",           "'",     "\"",      " ",
                              "\n",         "[",      "\"token\":[", "a?b#c:"}) {
        const QString line =
            QString::fromLatin1(piece).repeated(1'000'000 / static_cast<qsizetype>(strlen(piece)));
        EXPECT_LE(redacted(line).size(), 1000) << piece;
    }
}

} // namespace
} // namespace roost::RoostLog

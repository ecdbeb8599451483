#include "model/RoostLog.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

namespace roost {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

/// Whether the error stream of a process is the journal.
enum class Journal { yes, no, another };

/// What a process that logs by our rules leaves on its error stream, line by line.
std::vector<std::string> errorLines(Journal journal, const std::function<void()>& work)
{
    const test::ScratchFolder folder;
    const std::filesystem::path file = folder / "stderr";
    test::ChildProcess child{[&](const test::ChildProcess::Voice&) {
        const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
        ::dup2(descriptor, STDERR_FILENO);
        struct stat found{};
        ::fstat(descriptor, &found);
        const std::string stream = std::to_string(found.st_dev) + ":" + std::to_string(found.st_ino);
        ::unsetenv("JOURNAL_STREAM");
        if (journal != Journal::no) {
            ::setenv("JOURNAL_STREAM", (stream + (journal == Journal::another ? "0" : "")).c_str(), 1);
        }
        RoostLog::install();
        work();
    }};
    child.wait();
    std::istringstream stream{test::bytesOf(file)};
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(RoostLog, NamesItsCategories)
{
    EXPECT_STREQ(RoostLog::sync().categoryName(), "world.brisken.roost.mac.sync");
    EXPECT_STREQ(RoostLog::auth().categoryName(), "world.brisken.roost.mac.auth");
    EXPECT_STREQ(RoostLog::console().categoryName(), "world.brisken.roost.mac");
    EXPECT_STREQ(RoostLog::subsystem, "world.brisken.roost.mac");
    for (const auto* category : {&RoostLog::sync(), &RoostLog::auth(), &RoostLog::console()}) {
        EXPECT_TRUE(category->isInfoEnabled());
        EXPECT_FALSE(category->isDebugEnabled());
    }
}

TEST(RoostLog, GivesTheJournalTheLevelAndLeavesItTheTime)
{
    EXPECT_THAT(errorLines(Journal::yes,
                           [] {
                               qCInfo(RoostLog::sync).noquote() << QStringLiteral("refresh: updated");
                               qCWarning(RoostLog::auth).noquote() << QStringLiteral("sign-in cancelled");
                               qCCritical(RoostLog::console).noquote() << QStringLiteral("Brisken Roost: no");
                               qDebug().noquote() << QStringLiteral("from elsewhere");
                           }),
                ElementsAre("<6>world.brisken.roost.mac.sync: refresh: updated",
                            "<4>world.brisken.roost.mac.auth: sign-in cancelled", "<3>Brisken Roost: no",
                            "<7>from elsewhere"));
}

TEST(RoostLog, GivesPeopleTheTimeAndTheCategory)
{
    const std::string time = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}[.][0-9]{3} ";
    for (const Journal journal : {Journal::no, Journal::another}) {
        EXPECT_THAT(errorLines(journal,
                               [] {
                                   qCInfo(RoostLog::sync).noquote() << QStringLiteral("refresh: updated");
                                   qCCritical(RoostLog::console).noquote()
                                       << QStringLiteral("Brisken Roost: no");
                               }),
                    ElementsAre(MatchesRegex(time + "world[.]brisken[.]roost[.]mac[.]sync: refresh: updated"),
                                MatchesRegex(time + "Brisken Roost: no")));
    }
}

TEST(RoostLog, LetsNoSecretThroughWhoeverLogsIt)
{
    for (const Journal journal : {Journal::no, Journal::yes}) {
        const auto lines = errorLines(journal, [] {
            qCInfo(RoostLog::auth) << "Authorization: Bearer CANARY";
            qWarning() << QByteArray{R"({"refresh_token":"CANARY"})"};
            qWarning("opening briskenroost://oauth/callback?code=%s", "CANARY");
            qCCritical(RoostLog::sync).noquote() << QStringLiteral("https://u:CANARY@host/?CANARY#CANARY");
        });
        ASSERT_EQ(lines.size(), 4U);
        EXPECT_THAT(lines, testing::Not(testing::Contains(testing::HasSubstr("CANARY"))));
    }
}

TEST(RoostLog, MakesOneLineOfEveryMessage)
{
    const auto lines = errorLines(Journal::yes, [] {
        qCInfo(RoostLog::sync).noquote() << QStringLiteral("a\n<0>b\u2028c");
        qCInfo(RoostLog::sync).noquote() << QString(1'000'000, QLatin1Char('x'));
    });
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], "<6>world.brisken.roost.mac.sync: a <0>b c");
    EXPECT_LT(lines[1].size(), 1'100U);
}

TEST(RoostLog, KeepsTheLinesOfSeveralThreadsApart)
{
    constexpr int threads = 4;
    constexpr int each = 200;
    const auto lines = errorLines(Journal::yes, [] {
        std::vector<std::jthread> all;
        for (int i = 0; i < threads; ++i) {
            all.emplace_back([i] {
                for (int n = 0; n < each; ++n) {
                    qCInfo(RoostLog::sync).noquote() << QString(300, QLatin1Char(static_cast<char>('a' + i)));
                }
            });
        }
    });
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threads * each));
    const std::string head = "<6>world.brisken.roost.mac.sync: ";
    for (const std::string& line : lines) {
        ASSERT_EQ(line.size(), head.size() + 300) << line;
        ASSERT_EQ(line.find_first_not_of(line.back(), head.size()), std::string::npos) << line;
    }
}

} // namespace
} // namespace roost

// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updatecheck.h"
#include "update/updateserver.h"
#include "util/buildinfo.h"

#include "loopbackhttpserver.h"
#include "updatetesthelpers.h"

#include <gtest/gtest.h>

namespace {

using Kind = UpdateCheckResult::Kind;

const VersionNumbers kLocal10001 { 1, 0, 0, 1 };

// Builds the server's reply with the version and release date in tags, lines ending in CRLF.
QByteArray Answer(const char* version, const char* date = "March 3, 2026")
{
    return QByteArray("<HTML><BODY>\r\n<VERSION>") + version + "</VERSION>\r\n<LASTUPDATED>" + date
        + "</LASTUPDATED>\r\n</BODY></HTML>\r\n";
}

struct CheckCase
{
    const char* name;
    VersionNumbers local;
    int status;
    QByteArray body;
    Kind kind;
    const char* remoteVersion;
};

class UpdateCheckTable : public ::testing::TestWithParam<CheckCase>
{
};

// The callback counts how often the user is asked and always declines, so exactly one question is
// expected for a new version, none otherwise, and no page is ever opened.
TEST_P(UpdateCheckTable, ComparesTheServersVersionWithTheLocalOne)
{
    const CheckCase& c = GetParam();
    LoopbackHttpServer server;
    server.SetAnswer(c.status, c.body);
    ScopedUpdateServer pointAt(server.BaseUrl());
    UrlRecorder launcher;
    ScopedDesktopLauncher install(launcher);
    int questions = 0;

    const UpdateCheckResult result = CheckForUpdates(
        [&](const UpdateCheckResult&) {
            ++questions;
            return false;
        },
        c.local);

    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.remoteVersion, QLatin1String(c.remoteVersion));
    EXPECT_EQ(questions, c.kind == Kind::NewVersion ? 1 : 0);
    EXPECT_TRUE(launcher.urls.isEmpty());
    EXPECT_EQ(result.caption, QStringLiteral("Check for Updates - Pictrove"));
}

// remoteVersion is the server's version after parsing and formatting, with the last part written
// with at least two digits; when the result is Unreachable it stays 0.0.0.00.
INSTANTIATE_TEST_SUITE_P(Versions, UpdateCheckTable,
    ::testing::Values(
        // 1.0.0.01 against 1.0.0.1: both are written 1.0.0.01.
        CheckCase {
            "SameVersionWithoutLeadingZero", kLocal10001, 200, Answer("1.0.0.1"), Kind::Latest, "1.0.0.01" },
        CheckCase {
            "SameVersionWithLeadingZero", kLocal10001, 200, Answer("1.0.0.01"), Kind::Latest, "1.0.0.01" },
        CheckCase {
            "BlanksAroundTheVersion", kLocal10001, 200, Answer(" 1.0.0.1 "), Kind::Latest, "1.0.0.01" },
        // 10001 against 10100.
        CheckCase { "NewerBuild", kLocal10001, 200, Answer("1.0.1.0"), Kind::NewVersion, "1.0.1.00" },
        CheckCase { "NewerMajor", kLocal10001, 200, Answer("2.0.0.0"), Kind::NewVersion, "2.0.0.00" },
        // Digit strings compared character by character: 12304 against 121004.
        CheckCase { "TextOrderOfDigits", VersionNumbers { 1, 2, 3, 4 }, 200, Answer("1.2.10.4"),
            Kind::DevelopmentBuild, "1.2.10.04" },
        CheckCase { "OlderOnServer", VersionNumbers { 1, 2, 0, 0 }, 200, Answer("1.1.9.9"),
            Kind::DevelopmentBuild, "1.1.9.09" },
        CheckCase { "MissingPartsCountAsZero", VersionNumbers { 1, 2, 0, 0 }, 200, Answer("1.2"),
            Kind::Latest, "1.2.0.00" },
        CheckCase { "UnclosedVersionTag", kLocal10001, 200, QByteArray("<VERSION>1.0.0.1"), Kind::Unreachable,
            "0.0.0.00" },
        CheckCase { "NoVersionInTheAnswer", kLocal10001, 200, QByteArray("Service moved."), Kind::Unreachable,
            "0.0.0.00" },
        CheckCase { "NotFoundStatus", kLocal10001, 404, Answer("1.0.0.1"), Kind::Unreachable, "0.0.0.00" },
        CheckCase { "LastFailingStatus", kLocal10001, 415, Answer("1.0.0.1"), Kind::Unreachable, "0.0.0.00" },
        // Only 400 to 415 count as failures; a later status still brings its text.
        CheckCase {
            "StatusAboveTheFailingRange", kLocal10001, 500, Answer("1.0.0.1"), Kind::Latest, "1.0.0.01" }),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(UpdateCheck, LatestVersionMessage)
{
    LoopbackHttpServer server;
    server.SetAnswer(200, Answer("1.0.0.1", "January 5, 2026"));
    ScopedUpdateServer pointAt(server.BaseUrl());

    // A null callback is passed because a version equal to the local one asks no question.
    const UpdateCheckResult result = CheckForUpdates(nullptr, kLocal10001);

    EXPECT_EQ(result.message,
        QStringLiteral(
            "You have the latest version of Pictrove! (Version: 1.0.0.01, Released: January 5, 2026)"));
    // Exactly one request is expected: a GET for the check path with a User-Agent and no-cache,
    // and no Referer header.
    ASSERT_EQ(server.Requests().size(), 1);
    const QByteArray& request = server.Requests().first();
    EXPECT_TRUE(request.startsWith("GET /_checkUpdates.php?Id=Pictrove HTTP/1.1\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("User-Agent: Pictrove (")) << request.constData();
    EXPECT_TRUE(request.contains("Cache-Control: no-cache")) << request.constData();
    EXPECT_FALSE(request.contains("Referer:")) << request.constData();
}

// Answering yes opens the download page on the same server as the version check.
TEST(UpdateCheck, NewVersionAnsweredYesOpensTheDownloadPage)
{
    LoopbackHttpServer server;
    server.SetAnswer(200, Answer("1.0.1.0", "May 1, 2026"));
    ScopedUpdateServer pointAt(server.BaseUrl());
    UrlRecorder launcher;
    ScopedDesktopLauncher install(launcher);
    QString asked;

    const UpdateCheckResult result = CheckForUpdates(
        [&](const UpdateCheckResult& question) {
            asked = question.message;
            return true;
        },
        kLocal10001);

    EXPECT_EQ(asked,
        QStringLiteral("A new version of Pictrove is available (Version: 1.0.1.00, Released: May 1, 2026).\n"
                       "Would you like to download the latest version?"));
    EXPECT_TRUE(result.downloadAccepted);
    EXPECT_TRUE(result.downloadPageOpened);
    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(launcher.urls.first(), QUrl(server.BaseUrl() + QStringLiteral("/download.php?Id=Pictrove")));
}

TEST(UpdateCheck, NewVersionAnsweredNoOpensNothing)
{
    LoopbackHttpServer server;
    server.SetAnswer(200, Answer("1.0.1.0"));
    ScopedUpdateServer pointAt(server.BaseUrl());
    UrlRecorder launcher;
    ScopedDesktopLauncher install(launcher);

    const UpdateCheckResult result
        = CheckForUpdates([](const UpdateCheckResult&) { return false; }, kLocal10001);

    EXPECT_EQ(result.kind, Kind::NewVersion);
    EXPECT_FALSE(result.downloadAccepted);
    EXPECT_TRUE(launcher.urls.isEmpty());
}

TEST(UpdateCheck, DevelopmentBuildMessage)
{
    LoopbackHttpServer server;
    server.SetAnswer(200, Answer("1.2.10.4"));
    ScopedUpdateServer pointAt(server.BaseUrl());

    const UpdateCheckResult result = CheckForUpdates(nullptr, VersionNumbers { 1, 2, 3, 4 });

    EXPECT_EQ(result.message,
        QStringLiteral("You must be running a development build (1.2.3.04) > (1.2.10.4) of Pictrove"));
}

TEST(UpdateCheck, UnreachableServerIsSaidSo)
{
    // A free port is found by listening on port 0; the probe closes when its block ends, so
    // nothing listens on that port.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    ScopedUpdateServer pointAt(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));

    const UpdateCheckResult result = CheckForUpdates(nullptr, kLocal10001);

    EXPECT_EQ(result.kind, Kind::Unreachable);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("The update server could not be reached")))
        << result.message.toStdString();
    // A failed check has no release date.
    EXPECT_TRUE(result.releaseDate.isEmpty());
    // An answer without a version is no version either.
    EXPECT_EQ(EvaluateUpdateAnswer(QStringLiteral("<html>Service unavailable</html>"), kLocal10001).kind,
        Kind::Unreachable);
}

TEST(UpdateCheck, ProgramVersionIsTheProjectVersion)
{
    EXPECT_EQ(FormatVersion(ProgramVersion()), QStringLiteral("1.0.0.01"));
}

// Reading stops at the first part that is not a number and the remaining parts count as zero,
// parts beyond four are dropped, blanks before a number are skipped, too large a number becomes
// 2147483647, and a last part of three digits stays as it is.
TEST(VersionRules, ParseReadsLikeScanf)
{
    struct Case
    {
        const char* text;
        const char* formatted;
    } cases[] = {
        { "", "0.0.0.00" },
        { "3", "3.0.0.00" },
        { "3.4.5.6.7", "3.4.5.06" },
        { "1.x.3.4", "1.0.0.00" },
        { " 2. 7", "2.7.0.00" },
        { "1.0.0.123", "1.0.0.123" },
        { "99999999999.1", "2147483647.1.0.00" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatVersion(ParseVersion(QString::fromLatin1(c.text))), QLatin1String(c.formatted))
            << c.text;
}

// Only the first opening tag and the first closing tag after it count; a closing tag before the
// opening one, or no tags at all, give an empty string.
TEST(VersionRules, TaggedValueTakesTheFirstPair)
{
    const QString text = QStringLiteral("<A>one</A><A>two</A>");
    EXPECT_EQ(TaggedValue(text, QStringLiteral("A")), QStringLiteral("one"));
    EXPECT_EQ(TaggedValue(QStringLiteral("</A>x<A>y"), QStringLiteral("A")), QString());
    EXPECT_EQ(TaggedValue(QStringLiteral("no tags"), QStringLiteral("A")), QString());
}

// A trailing slash on the base address leads to no doubled slash in the page addresses, and the
// menu text is the host with its port.
TEST(UpdateServer, EnvironmentOverridesTheBuildSetting)
{
    {
        ScopedUpdateServer pointAt(QStringLiteral("http://updates.example.org:8080/"));
        EXPECT_EQ(VersionQueryUrl(),
            QUrl(QStringLiteral("http://updates.example.org:8080/_checkUpdates.php?Id=Pictrove")));
        EXPECT_EQ(HomePageUrl(), QUrl(QStringLiteral("http://updates.example.org:8080/Index.php")));
        EXPECT_EQ(
            SupportPageUrl(), QUrl(QStringLiteral("http://updates.example.org:8080/Support/Index.php")));
        EXPECT_EQ(HomePageMenuText(), QStringLiteral("updates.example.org:8080"));
    }
    {
        // Something that is no web address is not used.
        ScopedUpdateServer pointAt(QStringLiteral("file:///etc/passwd"));
        // An address with a scheme other than web ones is ignored, and the build's default address
        // is used instead.
        EXPECT_EQ(UpdateServerBaseUrl(), QStringLiteral(PICTROVE_DEFAULT_UPDATE_URL));
    }
}

// Both page commands must report success and pass their address to the installed launcher, in the
// order they were called.
TEST(UpdateServer, PageCommandsGoThroughTheDesktopLauncher)
{
    ScopedUpdateServer pointAt(QStringLiteral("http://www.example.com"));
    UrlRecorder launcher;
    ScopedDesktopLauncher install(launcher);

    EXPECT_TRUE(OpenHomePage());
    EXPECT_TRUE(OpenSupportPage());

    ASSERT_EQ(launcher.urls.size(), 2);
    EXPECT_EQ(launcher.urls[0], QUrl(QStringLiteral("http://www.example.com/Index.php")));
    EXPECT_EQ(launcher.urls[1], QUrl(QStringLiteral("http://www.example.com/Support/Index.php")));
}

} // namespace

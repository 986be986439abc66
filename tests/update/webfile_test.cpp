// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/webfile.h"

#include "loopbackhttpserver.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Status = WebFile::Status;

TEST(WebFile, ReadsTheWholeBodyAcrossPieces)
{
    // Three-byte characters over several 2048-byte pieces: every piece
    // boundary falls inside a character somewhere.
    const QString expected = QString(3000, QChar(0x20AC)) + QStringLiteral("end");
    LoopbackHttpServer server;
    // The body is 3000 three-byte characters plus "end", 9003 bytes; 682 characters fill 2046
    // bytes, so the first 2048-byte piece ends two bytes into a character and decoding must carry
    // partial characters across pieces.
    server.SetAnswer(200, expected.toUtf8());
    WebFile web;
    QString text;

    // ReadText takes the referrer, an optional cancel flag, the URL and the output text; here
    // neither a referrer nor a flag is given.
    ASSERT_TRUE(web.ReadText(QString(), nullptr, server.BaseUrl() + QStringLiteral("/big"), text));

    EXPECT_EQ(web.LastStatus(), Status::Ok);
    EXPECT_EQ(web.LastHttpStatus(), 200);
    EXPECT_EQ(text, expected);
}

TEST(WebFile, DeliversPendingEventsWhileReading)
{
    LoopbackHttpServer server;
    server.SetAnswer(200, QByteArray(10000, 'x'));
    bool delivered = false;
    // A zero-delay single shot fires only when an event loop runs, so delivered turns true only if
    // ReadText processes queued events while it waits for the body.
    QTimer::singleShot(0, [&] { delivered = true; });
    WebFile web;
    QString text;

    ASSERT_TRUE(web.ReadText(QString(), nullptr, server.BaseUrl(), text));

    EXPECT_TRUE(delivered);
}

TEST(WebFile, SendsTheReferrerWhenGiven)
{
    LoopbackHttpServer server;
    server.SetAnswer(200, "ok");
    WebFile web;
    QString text;

    ASSERT_TRUE(
        web.ReadText(QStringLiteral("http://referrer.example/page"), nullptr, server.BaseUrl(), text));

    ASSERT_EQ(server.Requests().size(), 1);
    // The referrer reaches the server as a Referer header carrying exactly the given value.
    EXPECT_TRUE(server.Requests().first().contains("Referer: http://referrer.example/page\r\n"));
}

TEST(WebFile, StatusesFrom400To415Fail)
{
    struct Case
    {
        int status;
        bool ok;
    } cases[]
        = { { 399, true }, { 400, false }, { 404, false }, { 415, false }, { 416, true }, { 503, true } };
    // Only 400 through 415 fail: 399, 416 and 503 succeed with the body. LastHttpStatus holds the
    // server's code either way, and a failed read leaves the text empty.
    for (const Case& c : cases) {
        LoopbackHttpServer server;
        server.SetAnswer(c.status, "body");
        WebFile web;
        QString text;

        EXPECT_EQ(web.ReadText(QString(), nullptr, server.BaseUrl(), text), c.ok) << c.status;
        EXPECT_EQ(web.LastHttpStatus(), c.status);
        EXPECT_EQ(web.LastStatus(), c.ok ? Status::Ok : Status::HttpError) << c.status;
        EXPECT_EQ(text, c.ok ? QStringLiteral("body") : QString()) << c.status;
    }
}

TEST(WebFile, UrlOfMoreThan2048CharactersIsNotRequested)
{
    LoopbackHttpServer server;
    server.SetAnswer(200, "ok");
    const QString base = server.BaseUrl() + QStringLiteral("/?q=");
    // The padding is kMaxUrlLength minus the base length, so this URL sits exactly at the limit
    // and is still requested.
    const QString longest = base + QString(WebFile::kMaxUrlLength - base.size(), QLatin1Char('a'));
    WebFile web;
    QString text;

    EXPECT_TRUE(web.ReadText(QString(), nullptr, longest, text));
    // One character over the limit is refused with UrlTooLong before any request goes out, so the
    // server still counts only the first read.
    EXPECT_FALSE(web.ReadText(QString(), nullptr, longest + QLatin1Char('a'), text));

    EXPECT_EQ(web.LastStatus(), Status::UrlTooLong);
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST(WebFile, CancelStopsAReadThatWouldGoOn)
{
    // The server sends part of the body and keeps the connection open; once
    // the part is out, the cancel flag is set.
    LoopbackHttpServer server;
    server.SetAnswer(200, QByteArray(3000, 'x'));
    std::atomic<bool> cancel { false };
    // The flag is set only after part of the body has gone out, so ReadText must notice it during
    // the read and not only before sending.
    server.HoldConnectionOpen([&] { cancel = true; });
    WebFile web;
    QString text;

    EXPECT_FALSE(web.ReadText(QString(), &cancel, server.BaseUrl(), text));

    EXPECT_EQ(web.LastStatus(), Status::Cancelled);
}

TEST(WebFile, SetCancelFlagSendsNothing)
{
    LoopbackHttpServer server;
    const std::atomic<bool> cancel { true };
    WebFile web;
    QString text;

    // A flag that is already set makes ReadText give up before connecting, which the empty request
    // list shows.
    EXPECT_FALSE(web.ReadText(QString(), &cancel, server.BaseUrl(), text));

    EXPECT_EQ(web.LastStatus(), Status::Cancelled);
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST(WebFile, UnreachableServerFails)
{
    quint16 closedPort = 0;
    {
        // Listening on port 0 lets the system pick a free port; the probe closes at the end of
        // this block, leaving a port where nothing listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    WebFile web;
    // The text starts non-empty to show that a failed read clears it.
    QString text = QStringLiteral("old");

    EXPECT_FALSE(
        web.ReadText(QString(), nullptr, QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), text));

    EXPECT_EQ(web.LastStatus(), Status::Unreachable);
    EXPECT_TRUE(text.isEmpty());
}

TEST(WebFile, OnlyWebAddressesAreRequested)
{
    WebFile web;
    QString text;
    // A file URL is well formed but is refused in the same way as text that is no URL at all.
    EXPECT_FALSE(web.ReadText(QString(), nullptr, QStringLiteral("file:///etc/hostname"), text));
    EXPECT_EQ(web.LastStatus(), Status::InvalidUrl);
    EXPECT_FALSE(web.ReadText(QString(), nullptr, QStringLiteral("not a url at all"), text));
    EXPECT_EQ(web.LastStatus(), Status::InvalidUrl);
}

} // namespace

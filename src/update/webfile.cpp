// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/webfile.h"

#include "util/appinfo.h"
#include "util/buildinfo.h"
#include "util/messagepump.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace {

// A cancel flag set from another thread is noticed within this time even
// while the server sends nothing.
constexpr int kCancelPollMs = 100;

// The user's proxy settings (http_proxy, no_proxy), except that a server on
// this machine is always reached directly.
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        const QString host = query.peerHostName();
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            || QHostAddress(host).isLoopback())
            return { QNetworkProxy(QNetworkProxy::NoProxy) };
        return systemProxyForQuery(query);
    }
};

// Errors that come with an HTTP answer (a 404 or a 500 page) rather than from
// a failed transfer.
bool IsHttpAnswerError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error < QNetworkReply::ProtocolUnknownError)
        || error >= QNetworkReply::InternalServerError;
}

int HttpStatusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

WebFile::WebFile()
    : m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setProxyFactory(new SystemProxyFactory);
    m_manager->setCache(nullptr);
}

WebFile::~WebFile() = default;

QString WebFile::UserAgent()
{
    return kAppDisplayName + QStringLiteral(" (") + QStringLiteral(PICTROVE_DEFAULT_UPDATE_URL)
        + QLatin1Char(')');
}

bool WebFile::ReadText(
    const QString& referrer, const std::atomic<bool>* cancel, const QString& url, QString& text)
{
    text.clear();
    m_httpStatus = 0;
    const auto fail = [this](Status status) {
        m_status = status;
        return false;
    };
    const auto cancelled = [cancel] { return cancel && cancel->load(); };

    if (url.size() > kMaxUrlLength)
        return fail(Status::UrlTooLong);
    const QUrl target(url, QUrl::StrictMode);
    if (!target.isValid()
        || (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")))
        return fail(Status::InvalidUrl);
    if (cancelled())
        return fail(Status::Cancelled);

    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    if (!referrer.isEmpty())
        request.setRawHeader("Referer", referrer.toUtf8());
    // Always a fresh answer from the server: no proxy or local cache may answer.
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt aborts a transfer that moves no byte for this long, which bounds the
    // wait for the connection and for the server's first byte alike.
    request.setTransferTimeout(kConnectTimeoutMs);

    std::unique_ptr<QNetworkReply> reply(m_manager->get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(kCancelPollMs);

    // One decoder for the whole body, so a character split between two pieces
    // is decoded whole.
    QStringDecoder decoder(QStringDecoder::Utf8);
    for (;;) {
        if (cancelled()) {
            reply->abort();
            return fail(Status::Cancelled);
        }
        if (m_httpStatus == 0)
            m_httpStatus = HttpStatusOf(*reply);
        if (m_httpStatus >= 400 && m_httpStatus <= 415) {
            reply->abort();
            text.clear();
            return fail(Status::HttpError);
        }
        if (reply->bytesAvailable() > 0) {
            PumpPendingMessages();
            if (cancelled())
                continue;
            text += decoder.decode(reply->read(kPieceSize));
            continue;
        }
        if (reply->isFinished())
            break;
        loop.exec();
    }

    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && !(m_httpStatus != 0 && IsHttpAnswerError(error))) {
        text.clear();
        return fail(Status::Unreachable);
    }
    m_status = Status::Ok;
    return true;
}

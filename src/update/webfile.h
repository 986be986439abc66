// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <memory>

class QNetworkAccessManager;

// Reads short texts from a web server over plain HTTP GET: no cache, a bounded
// wait for the server, and the window kept responsive between the pieces of
// the answer. Use it on a thread that runs an event loop (the UI thread).
class WebFile
{
public:
    enum class Status
    {
        Ok,
        UrlTooLong,
        InvalidUrl,
        Unreachable, // no connection, no answer within the time-out, or the transfer broke off
        HttpError, // the server answered with a status of 400 to 415
        Cancelled,
    };

    static constexpr int kMaxUrlLength = 2048;
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kPieceSize = 2048;

    WebFile();
    virtual ~WebFile();
    WebFile(const WebFile&) = delete;
    WebFile& operator=(const WebFile&) = delete;

    // Reads the body of url into text (replacing it). referrer, when not empty,
    // is sent as the Referer header. cancel (may be null) is looked at between
    // pieces and while waiting; once set, the read stops and fails. True only
    // when the whole answer was read.
    bool ReadText(
        const QString& referrer, const std::atomic<bool>* cancel, const QString& url, QString& text);

    Status LastStatus() const { return m_status; }
    // The HTTP status code of the last answer, 0 when none came.
    int LastHttpStatus() const { return m_httpStatus; }

    // "Pictrove (http://www.lumenfold.com)"
    static QString UserAgent();

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
    Status m_status = Status::Ok;
    int m_httpStatus = 0;
};

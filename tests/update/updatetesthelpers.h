// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktoplauncher.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <QUrl>

// Points the update server at the given address for the test's lifetime.
class ScopedUpdateServer
{
public:
    // The constructor saves whether PICTROVE_UPDATE_URL was set and what it held before
    // overwriting it, so the destructor can put back exactly what was there.
    explicit ScopedUpdateServer(const QString& baseUrl)
        : m_hadValue(qEnvironmentVariableIsSet("PICTROVE_UPDATE_URL"))
        , m_previous(qgetenv("PICTROVE_UPDATE_URL"))
    {
        qputenv("PICTROVE_UPDATE_URL", baseUrl.toUtf8());
    }
    ~ScopedUpdateServer()
    {
        // A variable that was absent before the test is removed again instead of being written
        // back as an empty value.
        if (m_hadValue)
            qputenv("PICTROVE_UPDATE_URL", m_previous);
        else
            qunsetenv("PICTROVE_UPDATE_URL");
    }

private:
    bool m_hadValue;
    QByteArray m_previous;
};

// OpenUrl records each URL in urls and reports success, while the file-opening calls do nothing
// and report failure.
class UrlRecorder : public DesktopLauncher
{
public:
    bool OpenWithDefault(const QString&) override { return false; }
    bool OpenUrl(const QUrl& url) override
    {
        urls.append(url);
        return true;
    }
    bool RevealInFileManager(const QString&) override { return false; }
    QList<QUrl> urls;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updateserver.h"

#include "platform/desktoplauncher.h"
#include "util/buildinfo.h"

#include <QtGlobal>

namespace {

// Builds the addresses of the update server's pages from one base address. The base comes from an
// environment variable when that holds a valid http or https address, and from the build default
// otherwise. Each page URL is that base, with its trailing slashes removed, followed by a fixed
// path and query.
const char kQueryId[] = "Pictrove";
const char kDownloadId[] = "Pictrove";

bool IsWebAddress(const QString& text)
{
    // Strict parsing together with the host check rejects text such as "localhost" that has no
    // scheme.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QUrl ServerUrl(const QString& pathAndQuery)
{
    return QUrl(UpdateServerBaseUrl() + pathAndQuery);
}

} // namespace

QString UpdateServerBaseUrl()
{
    QString base = qEnvironmentVariable("PICTROVE_UPDATE_URL").trimmed();
    if (!IsWebAddress(base))
        base = QStringLiteral(PICTROVE_DEFAULT_UPDATE_URL);
    // Trailing slashes are chopped because every path begins with a slash, which avoids a double
    // slash where the two join.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QUrl VersionQueryUrl()
{
    return ServerUrl(QStringLiteral("/_checkUpdates.php?Id=%1").arg(QLatin1String(kQueryId)));
}

QUrl DownloadPageUrl()
{
    return ServerUrl(QStringLiteral("/download.php?Id=%1").arg(QLatin1String(kDownloadId)));
}

QUrl HomePageUrl()
{
    return ServerUrl(QStringLiteral("/Index.php"));
}

QUrl SupportPageUrl()
{
    return ServerUrl(QStringLiteral("/Support/Index.php"));
}

QString HomePageMenuText()
{
    const QUrl base(UpdateServerBaseUrl());
    QString text = base.host();
    // port() is -1 when the address names no port, and then no port is shown.
    if (base.port() != -1)
        text += QLatin1Char(':') + QString::number(base.port());
    return text + base.path();
}

bool OpenHomePage()
{
    return CurrentDesktopLauncher().OpenUrl(HomePageUrl());
}

bool OpenSupportPage()
{
    return CurrentDesktopLauncher().OpenUrl(SupportPageUrl());
}

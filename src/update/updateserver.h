// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// Addresses on the maker's web server. The base address is the build setting
// PICTROVE_UPDATE_URL; the environment variable of the same name overrides it
// when it holds an http or https address.
QString UpdateServerBaseUrl();

// "/_checkUpdates.php?Id=Pictrove": answers with <VERSION> and <LASTUPDATED>.
QUrl VersionQueryUrl();
// "/download.php?Id=...": the page the new version is downloaded from.
QUrl DownloadPageUrl();
// "/Index.php"
QUrl HomePageUrl();
// "/Support/Index.php"
QUrl SupportPageUrl();

// The text of the About menu's home-page entry: the server's address without
// its scheme ("www.lumenfold.com").
QString HomePageMenuText();

// The About menu's two page commands: open the page with the desktop's
// default browser through the installed DesktopLauncher.
bool OpenHomePage();
bool OpenSupportPage();

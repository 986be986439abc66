// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

// A four-part version: major.minor.build.revision.
struct VersionNumbers
{
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
};

// The running program's version (the project version of the build).
VersionNumbers ProgramVersion();

// "%d.%d.%d.%02d": 1.0.0.1 is written "1.0.0.01".
QString FormatVersion(const VersionNumbers& version);

// Reads up to four dot-separated numbers as "%d.%d.%d.%d" does: reading stops
// at the first part that is not a number, and the parts not read are 0.
VersionNumbers ParseVersion(const QString& text);

// The text between the first <TAG> and the </TAG> after it; empty when either
// tag is missing.
QString TaggedValue(const QString& text, const QString& tag);

// Compares two version texts the way the update check does: dots and the
// blanks around them removed, then compared as text, ignoring case. Below 0
// when local is the lower.
int CompareVersionTexts(const QString& local, const QString& remote);

// What Check for Updates found, ready to be shown: the GUI shows caption and
// message in a message box with the information icon (for NewVersion the
// question was already asked through the callback).
struct UpdateCheckResult
{
    enum class Kind
    {
        Latest, // "You have the latest version of ..."
        NewVersion, // "A new version of ... is available ..." (a Yes/No question)
        DevelopmentBuild, // "You must be running a development build ..."
        Unreachable, // the server could not be reached or named no version
    };

    Kind kind = Kind::DevelopmentBuild;
    QString caption;
    QString message;
    QString localVersion;
    QString remoteVersion;
    QString releaseDate;
    VersionNumbers remoteNumbers;
    QUrl downloadUrl;
    // NewVersion only: the user answered Yes, and the download page was handed
    // to the desktop launcher.
    bool downloadAccepted = false;
    bool downloadPageOpened = false;
};

// Asked for NewVersion with the result filled in; true means Yes (download).
using AskToDownload = std::function<bool(const UpdateCheckResult& question)>;

// Turns the server's answer (the empty text when it could not be read) into
// the result, for the given local version. Asks nothing.
UpdateCheckResult EvaluateUpdateAnswer(const QString& answer, const VersionNumbers& local);

// Check for Updates: reads the version query from the update server, compares
// it with local, and for a newer version asks through ask and, on Yes, opens
// the download page with the desktop launcher. Runs on the UI thread and keeps
// it responsive while it waits for the server.
UpdateCheckResult CheckForUpdates(const AskToDownload& ask, const VersionNumbers& local = ProgramVersion());

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <mutex>

// One found file; also the record handed to the progress callback, for a
// file or a folder.
struct FoundFile
{
    // 0 in results; the search's callback context in progress records.
    qintptr tag = 0;
    QString path;
    QString name;
    // Seconds since 1970; created is 0 where the file system keeps no birth time.
    qint64 created = 0;
    qint64 modified = 0;
    quint64 size = 0;
    // The three facts above were read; a scan then need not read them again.
    bool hasFacts = false;
    // Set in the progress record of a folder.
    bool isFolder = false;
};

// A file or folder the search saw but cannot hand on, and why.
struct SkippedPath
{
    QString path;
    QString reason;
    // An archive file that cannot be opened by its path; otherwise something
    // passed over (a folder whose archives were not searched, a link).
    bool unopenableArchive = false;
};

// Called for every non-empty folder (on the thread that runs Search) and for
// every matching file (on a pool worker), so it must be safe on any thread.
using SearchProgressCallback = std::function<void(const FoundFile& record)>;

// Taken by every worker while it merges its files into a search's results.
std::mutex& ResultsLock();

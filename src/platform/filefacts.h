// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the file system tells about one file, symbolic links followed.
// Times are seconds since 1970.
struct FileFacts
{
    // Birth time where the file system keeps one (statx), else 0.
    qint64 created = 0;
    qint64 modified = 0;
    quint64 size = 0;
};

// Returns false, leaving facts as they were, when the file cannot be read.
bool ReadFileFacts(const QString& path, FileFacts& facts);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct FreeSpaceInfo
{
    bool ok = false;
    quint64 freeBytes = 0; // free blocks of the file system, not the caller's share
    QString mountPoint; // where the file system holding the path is mounted
    quint64 device = 0; // the file system's device number, the same for every path on it
};

// Free space of the file system that holds path, asked of its nearest
// existing folder.
FreeSpaceInfo QueryFreeSpace(const QString& path);

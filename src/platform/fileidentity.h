// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/uniquefd.h"

#include <QString>

#include <optional>

struct stat;

// What tells a file from another one that later takes its path: the device
// and inode, with the size and modification time, which change when the file
// is written in place.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& info);

// The identity of the file at path now; nothing when there is none. With
// followLinks a symbolic link gives the identity of the file it points to.
std::optional<FileIdentity> IdentityAt(const QString& path, bool followLinks);

// Opens a file for reading only when it is a regular file: O_NONBLOCK keeps
// the open of a FIFO or device from waiting for a writer, and fstat then
// refuses anything else (errno EINVAL). The descriptor reads blocking. errno
// is set on failure.
UniqueFd OpenRegularFile(const QString& path);

// True when path, with every symbolic link on the way resolved, names a file
// inside folder (or folder itself, resolved the same way).
bool ResolvesInside(const QString& path, const QString& folder);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileops.h"

#include "platform/trash.h"
#include "util/textformat.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool PathExists(const QString& path)
{
    struct stat st;
    // lstat, so a dangling symbolic link still counts as existing.
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

QString FreeSpaceMessage(const QString& mountPoint, quint64 required, quint64 available)
{
    return QStringLiteral("There's not enough disk space available on Drive (%1) to continue.\n\n"
                          "Unpacking selected archives requires around %2 of Free Disk Space and "
                          "there's only %3 available.")
        .arg(mountPoint, FormatByteSize(required), FormatByteSize(available));
}

bool RemoveFile(const QString& path, bool toTrash)
{
    // The path is used as given: on Linux "x.zip " and "x.zip" are two files.
    if (toTrash)
        MoveToTrash(path);
    else
        unlink(QFile::encodeName(path).constData());
    // The result comes from looking at the path afterwards, not from unlink or MoveToTrash, so a
    // file already missing counts as removed.
    return !PathExists(path);
}

bool RemoveFiles(const QStringList& paths, bool toTrash)
{
    bool allRemoved = true;
    for (const QString& path : paths) {
        if (!RemoveFile(path, toTrash)) {
            // Deleting stops at the first failure; trashing goes on and only remembers it.
            if (!toTrash)
                return false;
            allRemoved = false;
        }
    }
    return allRemoved;
}

bool SetFileTimesLocal(const QString& path, const QDateTime& creation, const QDateTime& modification)
{
    Q_UNUSED(creation); // Linux has no settable creation (birth) time.
    // An invalid modification time leaves the file untouched and returns false.
    if (!modification.isValid())
        return false;
    const qint64 seconds = modification.toSecsSinceEpoch();
    // Access and modification time are both set to the same whole second; AT_SYMLINK_NOFOLLOW sets
    // a link's own times.
    const struct timespec times[2] = { { time_t(seconds), 0 }, { time_t(seconds), 0 } };
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

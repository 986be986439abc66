// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileops.h"

#include "platform/freespace.h"
#include "platform/trash.h"
#include "util/appinfo.h"
#include "util/textformat.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {

std::mutex g_handlerLock;
FreeSpaceMessageHandler g_handler;

bool PathExists(const QString& path)
{
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

void SetFreeSpaceMessageHandler(FreeSpaceMessageHandler handler)
{
    std::lock_guard lock(g_handlerLock);
    g_handler = std::move(handler);
}

QString FreeSpaceMessage(const QString& mountPoint, quint64 required, quint64 available)
{
    return QStringLiteral("There's not enough disk space available on Drive (%1) to continue.\n\n"
                          "Unpacking selected archives requires around %2 of Free Disk Space and "
                          "there's only %3 available.")
        .arg(mountPoint, FormatByteSize(required), FormatByteSize(available));
}

bool CheckFreeDiskSpace(quint64 required, const QString& path, bool showMessage)
{
    const FreeSpaceInfo info = QueryFreeSpace(path);
    if (info.freeBytes >= required)
        return true;
    if (showMessage)
        ShowFreeSpaceMessage(info.mountPoint, required, info.freeBytes);
    return false;
}

void ShowFreeSpaceMessage(const QString& mountPoint, quint64 required, quint64 available)
{
    FreeSpaceMessageHandler handler;
    {
        std::lock_guard lock(g_handlerLock);
        handler = g_handler;
    }
    if (handler)
        handler(kAppDisplayName, FreeSpaceMessage(mountPoint, required, available));
}

bool RemoveFile(const QString& path, bool toTrash)
{
    // The path is used as given: on Linux "x.zip " and "x.zip" are two files.
    if (toTrash)
        MoveToTrash(path);
    else
        unlink(QFile::encodeName(path).constData());
    return !PathExists(path);
}

bool RemoveFiles(const QStringList& paths, bool toTrash)
{
    bool allRemoved = true;
    for (const QString& path : paths) {
        if (!RemoveFile(path, toTrash)) {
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
    if (!modification.isValid())
        return false;
    const qint64 seconds = modification.toSecsSinceEpoch();
    const struct timespec times[2] = { { time_t(seconds), 0 }, { time_t(seconds), 0 } };
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

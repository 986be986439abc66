// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freespace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// The nearest folder at or above path that exists.
QString NearestExistingFolder(const QString& path)
{
    // A relative path is made absolute and cleaned first, so climbing by path() always heads for
    // "/".
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!current.isEmpty()) {
        if (QFileInfo(current).isDir())
            return current;
        const QString parent = QFileInfo(current).path();
        // At the root, path() returns the same text, so the loop stops there; when no folder on
        // the way exists at all, "/" is the answer.
        if (parent == current)
            break;
        current = parent;
    }
    return QStringLiteral("/");
}

// The highest ancestor of folder that is on the same device.
QString MountPointOf(const QString& folder)
{
    struct stat st;
    // A folder that cannot be stat'ed is returned as its own mount point.
    if (stat(QFile::encodeName(folder).constData(), &st) != 0)
        return folder;
    QString current = folder;
    // Climbs while the parent has the same device number; the first parent on another device lies
    // across a mount, so current is the mount point. Example: with /home mounted on its own,
    // /home/u/Pictures climbs to /home, and "/" differs, so /home is returned.
    while (current != QLatin1String("/")) {
        const QString parent = QFileInfo(current).path();
        struct stat parentStat;
        if (stat(QFile::encodeName(parent).constData(), &parentStat) != 0 || parentStat.st_dev != st.st_dev)
            break;
        current = parent;
    }
    return current;
}

} // namespace

FreeSpaceInfo QueryFreeSpace(const QString& path)
{
    FreeSpaceInfo info;
    const QString folder = NearestExistingFolder(path);
    info.mountPoint = MountPointOf(folder);
    // When stat fails, device stays 0, while mountPoint is already set.
    struct stat st;
    if (stat(QFile::encodeName(folder).constData(), &st) == 0)
        info.device = quint64(st.st_dev);
    struct statvfs vfs;
    if (statvfs(QFile::encodeName(folder).constData(), &vfs) != 0)
        return info;
    info.ok = true;
    // f_bfree includes blocks reserved for the superuser; each count is widened to 64 bits before
    // multiplying by the fragment size, so large disks do not overflow.
    info.freeBytes = quint64(vfs.f_bfree) * quint64(vfs.f_frsize);
    return info;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileidentity.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

FileIdentity IdentityOf(const struct stat& info)
{
    return { quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec),
        qint64(info.st_mtim.tv_nsec) };
}

std::optional<FileIdentity> IdentityAt(const QString& path, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    // Without followLinks, lstat gives the link itself; any failure, a missing path included,
    // gives nothing.
    if ((followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return std::nullopt;
    return IdentityOf(info);
}

UniqueFd OpenRegularFile(const QString& path)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsValid())
        return fd;
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0)
        return UniqueFd();
    if (!S_ISREG(info.st_mode)) {
        // An empty UniqueFd is the failure; errno tells a folder (EISDIR) from any other
        // non-regular file (EINVAL).
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return UniqueFd();
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    // O_NONBLOCK is cleared once the file is known to be regular, so later reads block as usual.
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return UniqueFd();
    return fd;
}

bool ResolvesInside(const QString& path, const QString& folder)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    QString root = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing path or folder gives
    // false.
    if (target.isEmpty() || root.isEmpty())
        return false;
    // The slash stops "/a/bc" from counting as inside "/a/b"; chopped(1) then matches "/a/b"
    // itself. A root of "/" needs no slash and every absolute target starts with it.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return target == root.chopped(1) || target.startsWith(root);
}

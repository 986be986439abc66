// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/deadrunleftovers.h"

#include "platform/filesetremoval.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsRunning(qint64 pid)
{
    // Non-positive IDs and this process's own count as running, so their files are never touched.
    if (pid <= 0 || pid == qint64(::getpid()))
        return true;
    // Signal 0 only probes: any failure other than ESRCH, such as EPERM, means the process exists.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

bool IsRegularFile(int folderFd, const char* name)
{
    struct stat info;
    // AT_SYMLINK_NOFOLLOW makes a symbolic link with a part name count as not regular, so it is
    // kept.
    return ::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

} // namespace

void TidyAfterDeadRuns(int folderFd)
{
    // A second descriptor, since closedir closes the one fdopendir takes while the caller keeps
    // folderFd.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!folder) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    const QRegularExpression partName(QStringLiteral("^\\.pictrove-(\\d+)-\\d+\\.part$"));
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        // Byte tests skip most names before any decoding or pattern match.
        if (std::strncmp(name, ".", 1) != 0 || !std::strstr(name, ".pictrove-"))
            continue;
        const QString text = QFile::decodeName(name);
        QString original;
        qint64 pid = 0;
        if (const QRegularExpressionMatch part = partName.match(text); part.hasMatch()) {
            if (!IsRunning(part.captured(1).toLongLong()) && IsRegularFile(folderFd, name))
                ::unlinkat(folderFd, name, 0);
        } else if (ParseStagingName(text, original, pid) && !IsRunning(pid)) {
            RenameWithoutReplacingAt(folderFd, name, QFile::encodeName(original).constData());
        }
    }
    ::closedir(folder);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/targetfolders.h"

#include "extract/deadrunleftovers.h"
#include "journal/runjournal.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the folder name inside parent, making it when it is missing and make
// is set (made is then set).
UniqueFd OpenChild(int parent, const QString& name, bool make, int& errorNumber, bool& link, bool& made)
{
    const QByteArray encoded = QFile::encodeName(name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::openat(parent, encoded.constData(), kFolderFlags);
        if (fd >= 0)
            return UniqueFd(fd);
        errorNumber = errno;
        // O_NOFOLLOW with O_DIRECTORY answers ENOTDIR for a link: ask what is there.
        struct stat info;
        if (::fstatat(parent, encoded.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            link = S_ISLNK(info.st_mode);
            if (link)
                errorNumber = ELOOP;
            return UniqueFd();
        }
        if (errno != ENOENT || !make) {
            errorNumber = errno;
            return UniqueFd();
        }
        // Another writer may make it at the same moment: then open it again.
        if (::mkdirat(parent, encoded.constData(), 0777) == 0)
            made = true;
        else if (errno != EEXIST) {
            errorNumber = errno;
            return UniqueFd();
        }
    }
    return UniqueFd();
}

} // namespace

TargetFolders::TargetFolders(const QString& root, RunJournal* journal, Access access)
    : m_root(root)
    , m_journal(journal)
    , m_writes(access == Access::Write)
{
}

int TargetFolders::Open(const QStringList& folders, int& errorNumber, bool& link)
{
    link = false;
    if (m_last.IsValid() && m_lastFolders == folders)
        return m_last.Get();
    m_last.Reset();
    if (!m_rootFd.IsValid()) {
        // The archive's own folder is where the search found it, links and all.
        m_rootFd.Reset(::open(QFile::encodeName(m_root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!m_rootFd.IsValid()) {
            errorNumber = errno;
            return -1;
        }
        if (m_writes)
            TidyAfterDeadRuns(m_rootFd.Get());
    }
    UniqueFd current;
    QString path = m_root;
    for (const QString& folder : folders) {
        bool made = false;
        UniqueFd next = OpenChild(
            current.IsValid() ? current.Get() : m_rootFd.Get(), folder, m_writes, errorNumber, link, made);
        path += QLatin1Char('/') + folder;
        if (made && m_journal)
            m_journal->FolderCreated(path);
        if (!next.IsValid())
            return -1;
        current = std::move(next);
    }
    if (!current.IsValid()) {
        current.Reset(::fcntl(m_rootFd.Get(), F_DUPFD_CLOEXEC, 0));
        if (!current.IsValid()) {
            errorNumber = errno;
            return -1;
        }
    }
    if (m_writes && !folders.isEmpty() && m_tidied.insert(folders.join(QLatin1Char('/'))).second)
        TidyAfterDeadRuns(current.Get());
    m_last = std::move(current);
    m_lastFolders = folders;
    return m_last.Get();
}

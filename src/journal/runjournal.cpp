// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/runjournal.h"

#include "journal/trashentry.h"
#include "platform/knownfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// PruneJournals never removes one of the 20 newest journals, nor one modified within the last 30
// days.
constexpr int kKeptRuns = 20;
constexpr int kKeptDays = 30;

QString CleanPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A single write may take only part of the buffer, so this loops until every byte is written.
// EINTR retries the write; any other error, or a write of zero bytes, ends it with false.
bool WriteAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The compact form keeps each event on a single line, which is what ReadRunRecord splits the file
// on.
QByteArray Line(const QJsonObject& event)
{
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
}

// O_APPEND puts every write at the current end, and O_NOFOLLOW refuses a symbolic link at the
// path. The 0600 mode only matters when O_CREAT in flags makes the file.
UniqueFd OpenForAppend(const QString& path, int flags)
{
    return UniqueFd(::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | flags, 0600));
}

} // namespace

QString JournalFolder()
{
    return DataFolder() + QStringLiteral("/runs");
}

QString JournalTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// The lock is held for the whole opening, so no Append can write between the creation of the file
// and its started line.
bool RunJournal::Open(const QString& sourceFolder, const QJsonObject& settings, const QString& folder)
{
    std::lock_guard lock(m_lock);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!QDir().mkpath(folder)) {
        m_failed = true;
        return false;
    }
    // Pruning runs before the new journal exists, so the run that is starting never counts among
    // the kept journals.
    PruneJournals(folder, now);
    // Names sort as the runs started; a second run in the same second gets a number.
    const QString stem = now.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ssZ"));
    // The names tried are stem.jsonl, stem-2.jsonl and so on up to stem-99.jsonl. O_EXCL makes a
    // name that is taken fail with EEXIST, which moves on to the next number; any other error
    // stops the search.
    for (int number = 1; number < 100 && !m_file.IsValid(); ++number) {
        m_path = QDir(folder).filePath(
            stem + (number > 1 ? QStringLiteral("-%1").arg(number) : QString()) + QStringLiteral(".jsonl"));
        m_file = OpenForAppend(m_path, O_CREAT | O_EXCL);
        if (!m_file.IsValid() && errno != EEXIST)
            break;
    }
    if (!m_file.IsValid()) {
        m_failed = true;
        m_path.clear();
        return false;
    }
    // When the started line fails, the file stays open but m_failed is true, so Append drops every
    // later event.
    m_failed = !WriteAll(m_file.Get(),
        Line({ { "event", "started" }, { "time", JournalTime(now) }, { "source", CleanPath(sourceFolder) },
            { "settings", settings } }));
    return !m_failed;
}

bool RunJournal::IsOpen() const
{
    std::lock_guard lock(m_lock);
    return m_file.IsValid();
}

bool RunJournal::Failed() const
{
    std::lock_guard lock(m_lock);
    return m_failed;
}

QString RunJournal::Path() const
{
    std::lock_guard lock(m_lock);
    return m_path;
}

void RunJournal::Append(QJsonObject event)
{
    std::lock_guard lock(m_lock);
    if (!m_file.IsValid() || m_failed)
        return;
    // The time is stamped under the lock, so the times in the file follow the order of its lines.
    event.insert("time", JournalTime(QDateTime::currentDateTimeUtc()));
    // One write per line: a process killed between two events leaves whole
    // lines only, unless it dies inside this very call.
    m_failed = !WriteAll(m_file.Get(), Line(event));
}

void RunJournal::FolderCreated(const QString& path)
{
    Append({ { "event", "folder" }, { "path", CleanPath(path) } });
}

void RunJournal::PhotoWritten(
    const QString& path, qint64 size, quint32 crc, qint64 modified, const QString& replacedInTrash)
{
    QJsonObject event { { "event", "photo" }, { "path", CleanPath(path) }, { "size", size },
        { "crc", double(crc) }, { "mtime", modified } };
    if (!replacedInTrash.isEmpty())
        event.insert("replaced", replacedInTrash);
    Append(event);
}

void RunJournal::Trashed(TrashedKind kind, const QString& path, const QString& inTrash)
{
    struct stat info = {};
    // lstat does not follow a link, so the size and time are those of the entry in the Trash
    // itself. When it fails, both are written as JSON null.
    const bool known = ::lstat(QFile::encodeName(inTrash).constData(), &info) == 0;
    Append({ { "event", "trashed" },
        { "kind", kind == TrashedKind::Archive ? QStringLiteral("archive") : QStringLiteral("replaced") },
        { "path", CleanPath(path) }, { "trash", inTrash }, { "trashinfo", TrashInfoPath(inTrash) },
        { "size", known ? QJsonValue(qint64(info.st_size)) : QJsonValue() },
        { "mtime", known ? QJsonValue(qint64(info.st_mtim.tv_sec)) : QJsonValue() } });
}

void RunJournal::ArchiveDeleted(const QString& path)
{
    Append({ { "event", "deleted" }, { "path", CleanPath(path) } });
}

void RunJournal::Ended(const QString& result)
{
    // Append takes m_lock itself, and std::mutex cannot be locked twice by one thread, so the lock
    // is only taken after Append returns.
    Append({ { "event", "ended" }, { "result", result } });
    std::lock_guard lock(m_lock);
    // fdatasync forces the lines to the disk, so the ended event survives a crash that follows the
    // run.
    if (m_file.IsValid())
        ::fdatasync(m_file.Get());
}

void PruneJournals(const QString& folder, const QDateTime& now)
{
    // The names begin with the UTC start time, so the reversed name order puts the newest first.
    // The loop starts at index kKeptRuns and so skips the 20 newest.
    const QFileInfoList journals = QDir(folder).entryInfoList(
        { QStringLiteral("*.jsonl") }, QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed);
    const QDateTime limit = now.addDays(-kKeptDays);
    for (qsizetype i = kKeptRuns; i < journals.size(); ++i) {
        // A journal has to be older than the limit as well; symbolic links are never removed.
        if (journals[i].lastModified() < limit && !journals[i].isSymLink())
            QFile::remove(journals[i].filePath());
    }
}

bool AppendJournalEvent(const QString& path, const QJsonObject& event)
{
    // Without O_CREAT the journal must already exist, so an undo never makes a new file here.
    const UniqueFd file = OpenForAppend(path, 0);
    return file.IsValid() && WriteAll(file.Get(), Line(event));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo/runundo.h"

#include "extract/photofilewriter.h"
#include "journal/runjournal.h"
#include "journal/trashentry.h"
#include "platform/filesetremoval.h"
#include "platform/uniquefd.h"
#include "util/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens a path only as a directory, read-only and close-on-exec. The run's folder and every folder
// on the way down use these flags.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// These reasons end up in NotUndone's lines after the path of the step that was kept.
const QString kOutside = QStringLiteral("not inside the run's folder; left alone");
const QString kWayBlocked
    = QStringLiteral("a folder on the way is missing or is a symbolic link; left alone");
const QString kChanged = QStringLiteral("changed since the run; kept");
const QString kTaken = QStringLiteral("another file now has this name; it stays in the Trash");
const QString kNotInTrash = QStringLiteral("no longer in the Trash");

// A file counts as the one the run wrote when it is a regular file with the journal's byte size
// and the same whole-second modification time. A file with the right size but a newer mtime fails.
bool SameFile(const struct stat& info, const JournalEvent& event)
{
    return S_ISREG(info.st_mode) && qint64(info.st_size) == event.size
        && qint64(info.st_mtim.tv_sec) == event.modified;
}

// Undoes one run by replaying its journal events newest first. Each event becomes one UndoStep;
// m_gone and m_restored carry effects from earlier steps to later ones, which is what makes a dry
// run predict a real one.
class Undo
{
public:
    Undo(const RunRecord& run, bool dryRun)
        : m_run(run)
        , m_dryRun(dryRun)
        , m_source(run.sourceFolder)
    {
    }

    UndoOutcome Run()
    {
        UndoOutcome outcome;
        // Walking backwards means that files the run wrote into a folder it created come before
        // that folder's own removal.
        for (auto event = m_run.events.rbegin(); event != m_run.events.rend(); ++event)
            outcome.steps.push_back(Step(*event));
        return outcome;
    }

private:
    UndoStep Step(const JournalEvent& event)
    {
        UndoStep step;
        step.path = event.path;
        switch (event.kind) {
        case JournalEvent::PhotoWritten:
            step.action = UndoStep::RemovePhoto;
            break;
        case JournalEvent::FolderCreated:
            step.action = UndoStep::RemoveFolder;
            break;
        case JournalEvent::Trashed:
            // A trashed item becomes RestoreArchive when the journal marks it as an archive, and
            // RestoreReplaced otherwise.
            step.action = event.archive ? UndoStep::RestoreArchive : UndoStep::RestoreReplaced;
            break;
        case JournalEvent::Deleted:
            // A permanent deletion gets only a reason; no folder is opened and nothing is touched.
            step.reason = QStringLiteral("deleted permanently; it cannot be brought back");
            return step;
        }
        QString name;
        // On failure, OpenParent has already written the reason into step.
        const UniqueFd folder = OpenParent(event.path, name, step);
        if (!folder.IsValid())
            return step;
        const QByteArray encoded = QFile::encodeName(name);
        switch (step.action) {
        case UndoStep::RemovePhoto:
            RemovePhoto(folder.Get(), encoded, event, step);
            break;
        case UndoStep::RemoveFolder:
            RemoveFolder(folder.Get(), encoded, step);
            break;
        default:
            Restore(folder.Get(), encoded, event, step);
            break;
        }
        // Depends on the order of UndoStep::Action: the actions up to RemoveFolder remove things
        // and the ones after it restore them. A removal marks its path as gone, and a restoration
        // fills the path again.
        if (step.result == UndoStep::Done && step.action <= UndoStep::RemoveFolder)
            m_gone.insert(event.path);
        if (step.result == UndoStep::Done && step.action > UndoStep::RemoveFolder)
            m_gone.erase(event.path);
        return step;
    }

    // The folder that holds path, reached from the run's folder one name at a
    // time without following links; name gets the last part of path.
    UniqueFd OpenParent(const QString& path, QString& name, UndoStep& step) const
    {
        // The trailing slash stops a sibling from matching: with source "/a/b", the path "/a/bc/x"
        // does not start with "/a/b/".
        const QString prefix = m_source.endsWith(u'/') ? m_source : m_source + u'/';
        // Both paths must be absolute and already clean, so ".", ".." or doubled slashes cannot
        // lead outside the folder. A path equal to the prefix names the folder itself and is
        // refused.
        const bool clean = QDir::isAbsolutePath(m_source) && QDir::cleanPath(m_source) == m_source
            && QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path;
        if (!clean || !path.startsWith(prefix) || path.size() == prefix.size()) {
            step.reason = kOutside;
            return UniqueFd();
        }
        QStringList parts = path.mid(prefix.size()).split(u'/');
        name = parts.takeLast();
        // The run's folder itself is the user's choice, links and all.
        UniqueFd folder(::open(QFile::encodeName(m_source).constData(), kFolderFlags));
        // Each folder is opened relative to the one before it with O_NOFOLLOW, so a symbolic link
        // on the way fails the open. After the first failure the rest of the path is skipped.
        for (const QString& part : parts) {
            if (!folder.IsValid())
                break;
            folder.Reset(
                ::openat(folder.Get(), QFile::encodeName(part).constData(), kFolderFlags | O_NOFOLLOW));
        }
        if (!folder.IsValid())
            step.reason = kWayBlocked;
        return folder;
    }

    void RemovePhoto(int folder, const QByteArray& name, const JournalEvent& event, UndoStep& step)
    {
        struct stat info = {};
        // A path an earlier step removed counts as gone even when fstatat succeeds, as it does in
        // a dry run. ENOENT also means nothing to do, and any other failure keeps the step with
        // errno's text.
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || m_gone.count(event.path)) {
            Settle(step, errno == ENOENT || m_gone.count(event.path));
            return;
        }
        // A regular file that differs is reported as changed; anything else at the name is
        // reported as no longer a regular file.
        if (!SameFile(info, event)) {
            step.reason
                = S_ISREG(info.st_mode) ? kChanged : QStringLiteral("no longer a regular file; left alone");
            return;
        }
        // A dry run checks the file's content through HoldsPhoto under its own name and renames
        // nothing.
        if (m_dryRun) {
            const UniqueFd file(
                ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (HoldsPhoto(file.Get(), event))
                step.result = UndoStep::Done;
            else
                step.reason = kChanged;
            return;
        }
        // The file is checked under a name only this process uses, so the
        // file removed is the file checked.
        const QByteArray staging = QFile::encodeName(QFileInfo(StagingName(event.path)).fileName());
        if (!RenameWithoutReplacingAt(folder, name.constData(), staging.constData())) {
            step.reason
                = QStringLiteral("cannot be removed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        const UniqueFd file(
            ::openat(folder, staging.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // If the content differs, the file is put back under its old name and the step is not
        // marked Done.
        if (!HoldsPhoto(file.Get(), event)) {
            RenameWithoutReplacingAt(folder, staging.constData(), name.constData());
            step.reason = kChanged;
            return;
        }
        // If unlinking fails, the file is renamed back so the user's name is not left under the
        // staging name.
        if (::unlinkat(folder, staging.constData(), 0) != 0) {
            step.reason
                = QStringLiteral("cannot be removed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            RenameWithoutReplacingAt(folder, staging.constData(), name.constData());
            return;
        }
        step.result = UndoStep::Done;
    }

    // Fails when fd is negative. Otherwise it checks size and mtime through fstat, then compares a
    // CRC32 of the whole file with the one in the journal.
    static bool HoldsPhoto(int fd, const JournalEvent& event)
    {
        struct stat info = {};
        quint32 crc = 0;
        return fd >= 0 && ::fstat(fd, &info) == 0 && SameFile(info, event) && FileCrc32(fd, crc)
            && crc == event.crc;
    }

    void RemoveFolder(int parent, const QByteArray& name, UndoStep& step)
    {
        // A dry run removes nothing, so the folder counts as empty when every entry other than "."
        // and ".." is in m_gone. For example, a folder holding only a.jpg that an earlier step
        // would remove counts as empty.
        if (m_dryRun) {
            const int fd = ::openat(parent, name.constData(), kFolderFlags | O_NOFOLLOW);
            if (fd < 0) {
                Settle(step, errno == ENOENT || m_gone.count(step.path));
                return;
            }
            // Empty once the steps before it are done.
            DIR* listing = ::fdopendir(fd);
            bool empty = listing != nullptr;
            // When fdopendir failed, the loop body never runs and empty stays false.
            while (const dirent* entry = listing ? ::readdir(listing) : nullptr) {
                const QString child = QFile::decodeName(entry->d_name);
                if (child != QLatin1String(".") && child != QLatin1String("..")
                    && !m_gone.count(step.path + u'/' + child))
                    empty = false;
            }
            // closedir also closes fd; fd is closed directly only when fdopendir did not take it
            // over.
            if (listing)
                ::closedir(listing);
            else
                ::close(fd);
            Settle(step, false, empty);
            return;
        }
        // AT_REMOVEDIR refuses a folder that still holds entries. That failure gets the folder
        // reason through Settle, and ENOENT becomes NothingToDo.
        if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0) {
            step.result = UndoStep::Done;
            return;
        }
        Settle(step, errno == ENOENT, false);
    }

    // A step that did not act: nothing to do when its file is gone already.
    static void Settle(UndoStep& step, bool gone, bool done = false)
    {
        // done takes priority over gone, so a dry-run folder found empty is reported as Done.
        if (done || gone) {
            step.result = done ? UndoStep::Done : UndoStep::NothingToDo;
            return;
        }
        // The other reason reads errno, so Settle has to run before any other call can change it.
        if (step.action == UndoStep::RemoveFolder)
            step.reason = QStringLiteral("holds files the run did not write, or is no longer a folder; kept");
        else
            step.reason
                = QStringLiteral("cannot be looked at: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }

    void Restore(int folder, const QByteArray& name, const JournalEvent& event, UndoStep& step)
    {
        // The Trash's own record must name this path: a journal alone never
        // brings a file out of the Trash.
        if (!IsTrashFilePath(event.inTrash)) {
            step.reason = QStringLiteral("the journal names no file of a Trash");
            return;
        }
        // The Trash folder is opened with plain open, and the item is then looked at without
        // following a link.
        const QFileInfo trashed(event.inTrash);
        const UniqueFd trashFolder(::open(QFile::encodeName(trashed.path()).constData(), kFolderFlags));
        const QByteArray trashName = QFile::encodeName(trashed.fileName());
        struct stat info = {};
        if (!trashFolder.IsValid()
            || ::fstatat(trashFolder.Get(), trashName.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // Put back already (by an earlier undo, or by hand from the Trash).
            struct stat there = {};
            // NothingToDo only when the original place holds a file matching the journal; a
            // negative size means the size is unknown, and then the step is always reported as not
            // in the Trash.
            if (::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && event.size >= 0
                && SameFile(there, event))
                step.result = UndoStep::NothingToDo;
            else
                step.reason = kNotInTrash;
            return;
        }
        const QString infoPath = TrashInfoPath(event.inTrash);
        // The Trash's own info record must give exactly event.path as the original place.
        if (TrashInfoOriginalPath(infoPath) != event.path) {
            step.reason = QStringLiteral("the Trash's record of it is missing or names another place");
            return;
        }
        // Size and mtime are compared only when the journal recorded both; otherwise any regular
        // file in the Trash is accepted.
        const bool sizeKnown = event.size >= 0 && event.modified >= 0;
        if (!S_ISREG(info.st_mode) || (sizeKnown && !SameFile(info, event))) {
            step.reason = QStringLiteral("changed in the Trash; it stays there");
            return;
        }
        struct stat there = {};
        // In a dry run, a path an earlier step would have removed counts as free, and m_restored
        // stops two restorations from claiming the same path.
        const bool occupied = ::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
            && !(m_dryRun && m_gone.count(event.path));
        if (occupied || (m_dryRun && m_restored.count(event.path))) {
            step.reason = kTaken;
            return;
        }
        if (m_dryRun) {
            m_restored.insert(event.path);
            step.result = UndoStep::Done;
            return;
        }
        // RENAME_NOREPLACE makes the kernel refuse an existing target, so a file created since the
        // check above gives EEXIST and is reported as taken.
        if (::renameat2(trashFolder.Get(), trashName.constData(), folder, name.constData(), RENAME_NOREPLACE)
            != 0) {
            step.reason = errno == EEXIST ? kTaken
                                          : QStringLiteral("cannot be moved back: %1")
                                                .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // The info record is removed only after the move; if this removal fails, the step is still
        // Done.
        QFile::remove(infoPath);
        step.result = UndoStep::Done;
    }

    const RunRecord& m_run;
    bool m_dryRun;
    QString m_source;
    // Paths removed by earlier steps (a dry run only pretends), and paths a
    // dry run would fill again.
    std::set<QString> m_gone;
    std::set<QString> m_restored;
};

// Joins the counted noun and the phrase with one space.
QString CountText(int count, const char* noun, const char* done)
{
    return FormatCountWithNoun(count, QString::fromLatin1(noun), false) + u' ' + QString::fromLatin1(done);
}

} // namespace

// Counts only steps whose action and result both match.
int UndoOutcome::Count(UndoStep::Action action, UndoStep::Result result) const
{
    return int(std::count_if(steps.begin(), steps.end(),
        [&](const UndoStep& step) { return step.action == action && step.result == result; }));
}

// Only Kept steps are listed, each as "path: reason".
QStringList UndoOutcome::NotUndone() const
{
    QStringList lines;
    for (const UndoStep& step : steps) {
        if (step.result == UndoStep::Kept)
            lines << step.path + QStringLiteral(": ") + step.reason;
    }
    return lines;
}

// plan picks the wording for a dry run. All five parts are always present, including those whose
// count is zero.
QString UndoOutcome::Summary(bool plan) const
{
    const char* remove = plan ? "to remove" : "removed";
    const char* restore = plan ? "to restore from the Trash" : "restored from the Trash";
    QStringList parts;
    parts << CountText(Count(UndoStep::RemovePhoto), "photo", remove)
          << CountText(Count(UndoStep::RemoveFolder), "folder", remove)
          << CountText(Count(UndoStep::RestoreArchive), "archive", restore)
          << CountText(Count(UndoStep::RestoreReplaced), "replaced file", restore)
          << CountText(int(NotUndone().size()), "item", plan ? "that cannot be undone" : "not undone");
    return parts.join(QStringLiteral(", "));
}

// A new Undo for each call, so m_gone and m_restored never carry over from one run or call to the
// next.
UndoOutcome UndoRun(const RunRecord& run, bool dryRun)
{
    return Undo(run, dryRun).Run();
}

bool RecordUndo(const RunRecord& run, const UndoOutcome& outcome)
{
    // Appends an "undone" event with this outcome's counts to the run's journal and returns
    // whether AppendJournalEvent succeeded.
    return AppendJournalEvent(run.path,
        { { "event", "undone" }, { "time", JournalTime(QDateTime::currentDateTimeUtc()) },
            { "photosRemoved", outcome.Count(UndoStep::RemovePhoto) },
            { "foldersRemoved", outcome.Count(UndoStep::RemoveFolder) },
            { "archivesRestored", outcome.Count(UndoStep::RestoreArchive) },
            { "filesRestored", outcome.Count(UndoStep::RestoreReplaced) },
            { "notUndone", int(outcome.NotUndone().size()) } });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filesetremoval.h"

#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

QString FileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString SystemError(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString Changed(const QString& path)
{
    return QStringLiteral("%1 changed during the run (it is no longer the file that was read)")
        .arg(FileName(path));
}

bool HasIdentity(const QString& path, const FileIdentity& identity)
{
    // Not following links, so a link put in place of the file does not match its identity.
    const std::optional<FileIdentity> now = IdentityAt(path, false);
    return now && *now == identity;
}

struct Moved
{
    QString from;
    QString to;
};

FileSetRemoval Kept(const QString& reason)
{
    // A removal that did not happen, with its reason and no Trash paths.
    return { false, reason, {} };
}

FileSetRemoval DeleteSet(const QStringList& paths, const std::vector<FileIdentity>& identities)
{
    std::vector<Moved> staged;
    // putBack renames each staged file back to its path without replacing anything that took that
    // name meanwhile.
    const auto putBack = [&staged] {
        for (const Moved& file : staged)
            RenameWithoutReplacing(file.to, file.from);
    };
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString staging = StagingName(paths[i]);
        // The file leaves its name before it is checked, so it cannot be swapped between the check
        // and the unlink.
        if (!RenameWithoutReplacing(paths[i], staging)) {
            // errno is saved before putBack, whose renames can overwrite it.
            const int errorNumber = errno;
            putBack();
            // ENOENT means the file is gone since it was read, which is reported as a change.
            if (errorNumber == ENOENT)
                return Kept(Changed(paths[i]));
            return Kept(
                QStringLiteral("%1 cannot be deleted: %2").arg(FileName(paths[i]), SystemError(errorNumber)));
        }
        staged.push_back({ paths[i], staging });
        // Checked under the staging name, which only this process uses: the
        // file that goes is the file that was read.
        if (!HasIdentity(staging, identities[size_t(i)])) {
            putBack();
            return Kept(Changed(paths[i]));
        }
    }
    // Nothing is unlinked until every file is staged and checked, so a failed check leaves the
    // whole set in place.
    for (size_t i = 0; i < staged.size(); ++i) {
        if (::unlink(QFile::encodeName(staged[i].to).constData()) != 0) {
            const QString reason = QStringLiteral("%1 cannot be deleted: %2")
                                       .arg(FileName(staged[i].from), SystemError(errno));
            // The first i files are already gone; erasing them leaves only the still-staged ones,
            // e.g. a failure at index 2 of 4 puts back the files at 2 and 3.
            staged.erase(staged.begin(), staged.begin() + qsizetype(i));
            putBack();
            return Kept(reason);
        }
    }
    return { true, QString(), {} };
}

FileSetRemoval TrashSet(const QStringList& paths, const std::vector<FileIdentity>& identities)
{
    std::vector<Moved> trashed;
    const auto giveBack = [&trashed] {
        for (const Moved& file : trashed)
            RestoreFromTrash(file.to, file.from);
    };
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Checked before the move so a replaced file is not trashed, and again in the Trash since
        // the file can change in between.
        if (!HasIdentity(paths[i], identities[size_t(i)])) {
            giveBack();
            return Kept(Changed(paths[i]));
        }
        QString inTrash;
        QString error;
        if (!MoveToTrash(paths[i], &inTrash, &error)) {
            giveBack();
            return Kept(QStringLiteral("%1 cannot be moved to the Trash: %2").arg(FileName(paths[i]), error));
        }
        trashed.push_back({ paths[i], inTrash });
        if (!HasIdentity(inTrash, identities[size_t(i)])) {
            giveBack();
            return Kept(Changed(paths[i]));
        }
    }
    // inTrash lists the Trash paths in the order of paths.
    FileSetRemoval removal { true, QString(), {} };
    for (const Moved& file : trashed)
        removal.inTrash << file.to;
    return removal;
}

} // namespace

bool RenameWithoutReplacingAt(int folderFd, const char* from, const char* to)
{
    // RENAME_NOREPLACE fails with EEXIST when the target exists; EINVAL is taken as a file system
    // without that flag.
    if (::renameat2(folderFd, from, folderFd, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // A file system without RENAME_NOREPLACE: a hard link fails on an
    // existing name just the same.
    if (::linkat(folderFd, from, folderFd, to, 0) != 0)
        return false;
    ::unlinkat(folderFd, from, 0);
    return true;
}

bool RenameWithoutReplacing(const QString& from, const QString& to)
{
    return RenameWithoutReplacingAt(
        AT_FDCWD, QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

QString StagingName(const QString& path)
{
    const QFileInfo file(path);
    const QString pid = QString::number(qint64(::getpid()));
    const QString name = QStringLiteral(".%1.pictrove-%2-delete").arg(file.fileName(), pid);
    // NAME_MAX bounds one name component in bytes, so the check uses the encoded name.
    if (QFile::encodeName(name).size() <= NAME_MAX)
        return file.dir().filePath(name);
    // A name too long to carry the original one; a run that finds it later
    // cannot tell what it was, so it is left alone.
    static std::atomic<quint64> counter { 0 };
    return file.dir().filePath(QStringLiteral(".pictrove-%1-%2-delete").arg(pid).arg(++counter));
}

bool ParseStagingName(const QString& name, QString& originalName, qint64& pid)
{
    // Only the long form matches, e.g. ".x.zip.pictrove-42-delete" gives "x.zip" and 42; the
    // counter form has no second dot and fails.
    const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.pictrove-(\\d+)-delete$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return false;
    originalName = match.captured(1);
    pid = match.captured(2).toLongLong();
    return true;
}

FileSetRemoval RemoveFileSet(
    const QStringList& paths, const std::vector<FileIdentity>& identities, bool toTrash)
{
    // A count that does not match refuses the whole set before any file is touched.
    if (identities.size() != size_t(paths.size()))
        return Kept(QStringLiteral("it was not read whole"));
    return toTrash ? TrashSet(paths, identities) : DeleteSet(paths, identities);
}

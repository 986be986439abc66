// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash.h"

#include "platform/filesetremoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// QFile::moveToTrash falls back to the home Trash ($XDG_DATA_HOME/Trash) but
// does not create $XDG_DATA_HOME; when it is missing, Qt 6.4 takes the working
// folder as the Trash and moves the file into ./files. So the home Trash is
// made first, owner-only as the Trash rules ask.
bool EnsureHomeTrash()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty() || !QDir().mkpath(dataFolder))
        return false;
    const QString trash = dataFolder + QStringLiteral("/Trash");
    if (!QFileInfo(trash).isDir())
        QDir(dataFolder)
            .mkdir(QStringLiteral("Trash"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(trash).isDir();
}

} // namespace

bool MoveToTrash(const QString& path, QString* pathInTrash, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return fail(QStringLiteral("No such file or directory"));
    if (!EnsureHomeTrash())
        return fail(QStringLiteral("The Trash folder cannot be made"));
    QFile file(path);
    if (!file.moveToTrash())
        return fail(file.errorString());
    if (pathInTrash)
        *pathInTrash = file.fileName();
    return true;
}

bool RestoreFromTrash(const QString& pathInTrash, const QString& originalPath)
{
    // The name is taken back only while it is free: a file that arrived
    // there meanwhile is never replaced.
    if (!RenameWithoutReplacing(pathInTrash, originalPath))
        return false;
    const QFileInfo trashed(pathInTrash);
    QFile::remove(trashed.dir().absoluteFilePath(
        QStringLiteral("../info/") + trashed.fileName() + QStringLiteral(".trashinfo")));
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash.h"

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

bool MoveToTrash(const QString& path)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return false;
    return EnsureHomeTrash() && QFile::moveToTrash(path);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/trashentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// The home Trash is "Trash" under the generic data location, cleaned so that it compares equal to
// a cleaned path.
QString HomeTrash()
{
    return QDir::cleanPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash"));
}

// The top of the file system a Trash folder serves, or "" for the home Trash
// or a folder that is no Trash of this user.
QString TrashTop(const QString& trash, bool& isTrash)
{
    // isTrash starts true because the home Trash is a Trash that has no top; only the last branch
    // sets it false.
    isTrash = true;
    if (trash == HomeTrash())
        return QString();
    const QString uid = QString::number(::getuid());
    const QFileInfo folder(trash);
    // For example "/mnt/disk/.Trash-1000" gives "/mnt/disk", where 1000 stands for the real user
    // ID of this process.
    if (folder.fileName() == QStringLiteral(".Trash-") + uid)
        return folder.path();
    // For example "/mnt/disk/.Trash/1000" gives the folder two levels up, "/mnt/disk".
    if (folder.fileName() == uid && QFileInfo(folder.path()).fileName() == QStringLiteral(".Trash"))
        return QFileInfo(folder.path()).path();
    isTrash = false;
    return QString();
}

} // namespace

QString TrashInfoPath(const QString& pathInTrash)
{
    const QFileInfo file(pathInTrash);
    // For example ".../Trash/files/a.zip" gives ".../Trash/info/a.zip.trashinfo".
    return QDir::cleanPath(
        file.path() + QStringLiteral("/../info/") + file.fileName() + QStringLiteral(".trashinfo"));
}

bool IsTrashFilePath(const QString& pathInTrash)
{
    // The path must already be absolute and in clean form, so ".." or a doubled slash cannot lead
    // out of the "files" folder that is checked below.
    if (pathInTrash.isEmpty() || QDir::cleanPath(pathInTrash) != pathInTrash
        || !QDir::isAbsolutePath(pathInTrash))
        return false;
    const QFileInfo file(pathInTrash);
    // The parent has to be named "files", and that folder's parent has to be one of the Trash
    // folders that TrashTop accepts.
    if (QFileInfo(file.path()).fileName() != QStringLiteral("files"))
        return false;
    bool isTrash = false;
    TrashTop(QFileInfo(file.path()).path(), isTrash);
    return isTrash;
}

QString TrashInfoOriginalPath(const QString& infoPath)
{
    QFile file(infoPath);
    if (QFileInfo(infoPath).isSymLink() || !file.open(QIODevice::ReadOnly))
        return QString();
    // At most 64 KiB is read, which bounds what a large or hostile record can cost.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    // A record that does not open with the "[Trash Info]" group is not read at all.
    if (lines.isEmpty() || lines.first().trimmed() != "[Trash Info]")
        return QString();
    for (const QByteArray& line : lines) {
        if (!line.startsWith("Path="))
            continue;
        // Only the first Path= line counts. Its value is percent-decoded, then turned into a file
        // name by the local 8-bit encoding.
        const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5).trimmed()));
        if (QDir::isAbsolutePath(path))
            return QDir::cleanPath(path);
        bool isTrash = false;
        // The info folder's parent is the Trash folder itself. The home Trash gives an empty top,
        // so a relative path there yields an empty result.
        const QString top
            = TrashTop(QDir::cleanPath(QFileInfo(infoPath).path() + QStringLiteral("/..")), isTrash);
        return isTrash && !top.isEmpty() ? QDir::cleanPath(top + u'/' + path) : QString();
    }
    return QString();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/paths.h"

#include <QList>
#include <QStringTokenizer>

namespace {

// Index just past the last '/', or 0 for a bare name; the other helpers measure the last component
// from here, so "a/b.c" gives 2.
qsizetype NameStart(const QString& path)
{
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

// Index of the extension's dot inside the last component, or -1.
qsizetype ExtensionStart(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: for "x.d/file" the dot is at 1 and the name
    // starts at 4, so -1. A leading dot, as in ".cfg", counts as an extension.
    return dot >= NameStart(path) ? dot : -1;
}

} // namespace

QString PathExtensionLower(const QString& path)
{
    const qsizetype dot = ExtensionStart(path);
    // mid from the dot keeps the dot, so "A.JPG" gives ".jpg".
    return dot < 0 ? QString() : path.mid(dot).toLower();
}

QString PathFileTitle(const QString& path, bool withExtension)
{
    // Only the last dot splits: for "a/b.tar.gz" without extension, start is 2 and dot is 7,
    // giving "b.tar".
    const qsizetype start = NameStart(path);
    const qsizetype dot = ExtensionStart(path);
    if (withExtension || dot < 0)
        return path.mid(start);
    return path.mid(start, dot - start);
}

QString PathDrive(const QString&)
{
    return QString();
}

QString PathFolder(const QString& path, bool)
{
    // The result keeps the trailing '/', and withDrive has no effect because there is no drive
    // part.
    return path.left(NameStart(path));
}

void NormalizeFolder(QString& path, bool addSlash, bool toLower)
{
    // Trimming comes first, so a trailing blank cannot hide a trailing '/'.
    path = path.trimmed();
    if (toLower)
        path = path.toLower();
    if (addSlash) {
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
    } else if (path.endsWith(QLatin1Char('/'))) {
        // Only one slash is removed, so "a//" becomes "a/".
        path.chop(1);
    }
}

QString JoinPath(const QString& folder, const QString& name)
{
    // An empty folder gives the bare name rather than "/name".
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool ExtensionInList(const QString& fileName, const QString& extensionList)
{
    const qsizetype dot = ExtensionStart(fileName);
    if (dot < 0)
        return false;
    return extensionList.contains(QStringView(fileName).mid(dot), Qt::CaseInsensitive);
}

bool ExtensionListed(const QString& fileName, const QString& extensionList)
{
    const qsizetype dot = ExtensionStart(fileName);
    if (dot < 0)
        return false;
    const QStringView extension = QStringView(fileName).mid(dot);
    // Each ';' item is compared whole. The empty item after a trailing ';' never matches, because
    // the extension holds at least its dot.
    for (QStringView item : QStringTokenizer(extensionList, u';')) {
        item = item.trimmed();
        if (item.startsWith(QLatin1Char('*')))
            item = item.mid(1);
        if (item.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

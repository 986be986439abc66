// SPDX-License-Identifier: GPL-3.0-or-later
#include "undotesthelpers.h"

#include "journal/runjournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Symbolic links are checked first so that a link to a folder or a file is recorded as a link and
// never read through.
QMap<QString, QByteArray> TreeOf(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Keys are relative to the folder, for example "x/y/p4.jpg".
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            tree[name] = "<link to " + QFile::encodeName(entry.symLinkTarget()) + ">";
        else if (entry.isDir())
            tree[name] = "<folder>";
        else
            tree[name] = ReadFile(entry.filePath());
    }
    return tree;
}

// The first loop finds entries that were removed or changed, the second finds entries that were
// added; each path can show up only once, and the result is sorted.
QStringList TreeDifferences(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList paths;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()) || after[it.key()] != it.value())
            paths << it.key();
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            paths << it.key();
    }
    paths.sort();
    return paths;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so a path like "Existing/mine.txt" works in an empty folder;
    // if opening fails, nothing is written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be read gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString JournalsFolder()
{
    return JournalFolder();
}

QString TrashFilesFolder()
{
    // The home Trash is taken from XDG_DATA_HOME; if it is unset, the path becomes "/Trash/files".
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
}

void ClearJournalsAndTrash()
{
    QDir(JournalsFolder()).removeRecursively();
    // The whole Trash is removed, including its info folder.
    QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash")).removeRecursively();
}

QString NewestJournal()
{
    // Journal names begin with a timestamp, so the first name in reversed name order is the newest
    // one.
    const QStringList names
        = QDir(JournalsFolder())
              .entryList({ QStringLiteral("*.jsonl") }, QDir::Files, QDir::Name | QDir::Reversed);
    return names.isEmpty() ? QString() : QDir(JournalsFolder()).filePath(names.first());
}

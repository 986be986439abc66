// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivelisting.h"

#include "util/logicalorder.h"

namespace {

using FolderNaming = ArchiveConventions::FolderNaming;

ListedEntry Listed(const ArchiveEntry& entry, EntryRole role)
{
    ListedEntry listed;
    static_cast<ArchiveEntry&>(listed) = entry;
    listed.role = role;
    return listed;
}

EntryRole RoleOf(const ArchiveEntry& entry, const QString& typeList)
{
    return ClassifyEntry(entry.name, entry.isDirectory, entry.isLink, typeList);
}

// A folder is named by an entry directly inside it, or by a directory entry
// one level down; a directory names one whether or not its name ends in "/".
// Returns true when the entry is a directory that has been dealt with.
bool NameTopLevelFolder(const ArchiveEntry& entry, QStringList& folders)
{
    QString name = entry.name.toLower();
    if (entry.isDirectory && !name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('/');
    if (name.count(QLatin1Char('/')) != 1)
        return false;
    // An absolute name ("/x.jpg") has no folder above it.
    const QString top = name.section(QLatin1Char('/'), 0, 0);
    if (!top.isEmpty())
        InsertSortedUnique(folders, top);
    return entry.isDirectory;
}

// Besides the top-level folders, every directory entry names a folder, at any
// depth.
bool NameEveryFolder(const ArchiveEntry& entry, QStringList& folders)
{
    const QString name = entry.name.toLower();
    if (name.count(QLatin1Char('/')) == 1)
        InsertSortedUnique(folders, name.section(QLatin1Char('/'), 0, 0));
    if (!entry.isDirectory)
        return false;
    QString folder = name;
    if (folder.endsWith(QLatin1Char('/')))
        folder.remove(QLatin1Char('/'));
    folder.replace(QLatin1Char('.'), QLatin1Char(' '));
    InsertSortedUnique(folders, folder);
    return true;
}

} // namespace

ArchiveContents ListArchiveContents(
    ArchiveReader& reader, const ArchiveConventions& conventions, const QString& typeList)
{
    const bool everyFolder = conventions.folderNaming == FolderNaming::EveryFolder;
    ArchiveContents contents;
    ArchiveEntry entry;
    while (reader.NextEntry(entry)) {
        // Where every folder is named, the hidden rule leaves out hidden
        // directories too, so the directory flag is not given to the filter.
        if (IsFilteredEntry(everyFolder ? entry.name.toLower() : entry.name, entry.hidden,
                !everyFolder && entry.isDirectory, typeList))
            continue;
        if (everyFolder ? NameEveryFolder(entry, contents.folders)
                        : NameTopLevelFolder(entry, contents.folders))
            continue;
        if (RoleOf(entry, typeList) != EntryRole::Photo)
            continue;
        contents.unpackedTotal += quint64(entry.size);
        contents.packedTotal += quint64(entry.packedSize);
        contents.photos.Append(Listed(entry, EntryRole::Photo));
    }
    contents.photos.SortByName();
    contents.error = reader.Error();
    return contents;
}

bool ListPhotoEntries(ArchiveReader& reader, const QString& typeList, EntryList& entries)
{
    entries.clear();
    ArchiveEntry entry;
    while (reader.NextEntry(entry)) {
        const EntryRole role = RoleOf(entry, typeList);
        if (role != EntryRole::Other)
            entries.Append(Listed(entry, role));
    }
    entries.SortByName();
    return reader.End() == ArchiveEnd::Whole;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/ziputilities.h"

#include "archive/entryfilters.h"
#include "archive/zipentry.h"
#include "archive/ziphandle.h"
#include "util/logicalorder.h"
#include "util/paths.h"

namespace ZipUtilities {

namespace {

// Sizes are left unset here: GetArchiveItems fills them only when readSizes is set, and
// GetArchiveContents never does. Creation and modification times come from the archive for each
// entry.
CXZipItem MakeItem(zip_t* archive, zip_uint64_t index, const ZipEntryInfo& entry, EntryRole role)
{
    CXZipItem item;
    item.index = qint64(index);
    item.name = entry.name;
    item.crc = entry.crc;
    item.role = role;
    ReadZipEntryTimes(archive, index, item.created, item.modified);
    return item;
}

EntryRole RoleOf(const ZipEntryInfo& entry, const QString& typeList)
{
    return ClassifyEntry(entry.name, entry.isDirectory, entry.isLink, typeList);
}

} // namespace

// The cause code from the open is discarded, so any failure gives -1 whatever its cause. On
// success errorCode is not written.
bool TestArchive(const QString& path, int& errorCode)
{
    int causeCode = 0;
    if (!OpenZipReadOnly(path, causeCode)) {
        errorCode = -1;
        return false;
    }
    return true;
}

bool GetArchiveContents(const QString& path, const QString& typeList, CXZipItemList& items,
    QStringList& folders, quint64& unpackedTotal, quint64& packedTotal)
{
    // The outputs are reset first, so a failed open returns false with empty lists and zero
    // totals.
    items.RemoveAll();
    folders.clear();
    unpackedTotal = 0;
    packedTotal = 0;
    int causeCode = 0;
    const ZipHandle archive = OpenZipReadOnly(path, causeCode);
    if (!archive)
        return false;

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        // libzip holds every record once the archive is open; a record it
        // cannot give (out of memory) ends the listing with what was read.
        ZipEntryInfo entry;
        if (!ReadZipEntry(archive.get(), zip_uint64_t(index), entry))
            return false;
        if (IsFilteredEntry(entry.name, entry.hidden, entry.isDirectory, typeList))
            continue;
        // A directory names a folder whether or not its stored name ends in "/".
        QString name = entry.name.toLower();
        if (entry.isDirectory && !name.endsWith(QLatin1Char('/')))
            name += QLatin1Char('/');
        const qsizetype depth = name.count(QLatin1Char('/'));
        if (depth == 1) {
            // An absolute name ("/x.jpg") has no folder above it.
            const QString top = name.section(QLatin1Char('/'), 0, 0);
            if (!top.isEmpty())
                InsertSortedUnique(folders, top);
            if (entry.isDirectory)
                continue;
        }
        if (RoleOf(entry, typeList) != EntryRole::Photo)
            continue;
        // The totals count only entries that pass the filters and are classed as photos.
        unpackedTotal += entry.size;
        packedTotal += entry.packedSize;
        items.InsertSorted(MakeItem(archive.get(), zip_uint64_t(index), entry, EntryRole::Photo));
    }
    return true;
}

bool GetArchiveItems(const QString& path, const QString& typeList, CXZipItemList& items, bool readSizes)
{
    items.RemoveAll();
    int causeCode = 0;
    const ZipHandle archive = OpenZipReadOnly(path, causeCode);
    if (!archive)
        return false;

    // The central directory is in memory once the archive is open, so the
    // sizes are taken in the same pass instead of a second reading.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        ZipEntryInfo entry;
        if (!ReadZipEntry(archive.get(), zip_uint64_t(index), entry))
            return false;
        const EntryRole role = RoleOf(entry, typeList);
        // Only the role decides here: entries of role Other are dropped, while hidden photos and
        // links stay in the list with their role.
        if (role == EntryRole::Other)
            continue;
        CXZipItem item = MakeItem(archive.get(), zip_uint64_t(index), entry, role);
        if (readSizes) {
            item.packedSize = qint64(entry.packedSize);
            item.size = qint64(entry.size);
        }
        items.InsertSorted(item);
    }
    return true;
}

// The indexes come from an earlier listing and are looked up by position, not matched by name. A
// failed open leaves every item unchanged.
void ReadItemSizes(const QString& path, CXZipItemList& items)
{
    int causeCode = 0;
    const ZipHandle archive = OpenZipReadOnly(path, causeCode);
    if (!archive)
        return;
    for (qsizetype i = 0; i < items.GetSize(); ++i) {
        CXZipItem& item = items.ElementAt(i);
        ZipEntryInfo entry;
        if (item.index >= 0 && ReadZipEntry(archive.get(), zip_uint64_t(item.index), entry)) {
            item.packedSize = qint64(entry.packedSize);
            item.size = qint64(entry.size);
        }
    }
}

} // namespace ZipUtilities

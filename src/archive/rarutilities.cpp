// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rarutilities.h"

#include "archive/entryfilters.h"
#include "archive/rarhandle.h"
#include "archive/rarresult.h"
#include "util/logicalorder.h"
#include "util/paths.h"

#include <functional>

// Binary search in logical order. On a hit it returns the index of some equal name, not always the
// first. On a miss it returns -lo - 1, so that insertion point 0 still gives a negative -1.
// Example: items "a", "c" and name "b": mid 0 is less, so lo becomes 1; mid 1 is greater, so hi
// becomes 0; the loop ends and the result is -2.
qsizetype CXRARItemList::Search(const QString& name) const
{
    qsizetype lo = 0;
    qsizetype hi = m_items.size() - 1;
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const int order = CompareLogical(m_items[mid].name, name);
        if (order < 0)
            lo = mid + 1;
        else if (order > 0)
            hi = mid - 1;
        else
            return mid;
    }
    return -lo - 1;
}

qsizetype CXRARItemList::FindByName(const QString& name) const
{
    const qsizetype at = Search(name);
    return at >= 0 ? at : -1;
}

void CXRARItemList::InsertSorted(const CXRARItem& item)
{
    qsizetype at = Search(item.name);
    if (at < 0) {
        // Turns the encoded miss back into the insertion point: -2 gives 1.
        at = -at - 1;
    } else {
        // Search may land on any one of several equal names, so the walk goes forward past all of
        // them. A duplicate then goes in after the ones already there.
        while (at < m_items.size() && CompareLogical(m_items[at].name, item.name) == 0)
            ++at;
    }
    m_items.insert(at, item);
}

namespace {

CXRARItem MakeItem(qint32 index, const RarHeader& header)
{
    CXRARItem item;
    item.index = index;
    item.name = header.name;
    item.packedSize = header.packedSize;
    item.size = header.unpackedSize;
    item.created = header.modified;
    item.modified = header.modified;
    return item;
}

// Reads every header in order, giving each with its number to visit. Any
// result but success ends the loop with what was read; walkResult is that
// result (the open's failure when the archive cannot be opened).
bool ForEachHeader(
    const QString& path, int* walkResult, const std::function<void(qint32, const RarHeader&)>& visit)
{
    // Holds the open's failure when Open gives nothing. Otherwise it holds the code that ended the
    // walk, such as kRarEndArchive from ReadHeader or a failing Skip.
    int result = kRarSuccess;
    const auto handle = RarHandle::Open(path, RarOpenMode::List, result);
    if (handle) {
        handle->SetEmptyPassword();
        RarHeader header;
        // number counts every header read, folders and filtered entries too, so an item's index is
        // its header position and not its position in the list.
        for (qint32 number = 0; (result = handle->ReadHeader(header)) == kRarSuccess; ++number) {
            visit(number, header);
            if ((result = handle->Skip()) != kRarSuccess)
                break;
        }
    }
    if (walkResult)
        *walkResult = result;
    // True whenever the archive opened, even if the walk broke off half-way.
    return handle != nullptr;
}

bool IsListedPhoto(const RarHeader& header, const QString& typeList)
{
    return ClassifyEntry(header.name, header.directory, header.link, typeList) == EntryRole::Photo;
}

} // namespace

namespace RARUtilities {

bool TestArchive(const QString& path, int& errorCode)
{
    int openResult = kRarSuccess;
    auto handle = RarHandle::Open(path, RarOpenMode::List, openResult);
    if (!handle) {
        errorCode = openResult;
        return false;
    }
    handle->Close();
    return true;
}

bool GetArchiveContents(const QString& path, const QString& typeList, CXRARItemList& items,
    QStringList& folders, quint64& unpackedTotal, quint64& packedTotal, int* walkResult)
{
    items.RemoveAll();
    folders.clear();
    unpackedTotal = 0;
    packedTotal = 0;
    // The lower-cased name drives filtering and the folder set. The item keeps header.name with
    // its case.
    return ForEachHeader(path, walkResult, [&](qint32 number, const RarHeader& header) {
        const QString name = header.name.toLower();
        const qsizetype depth = name.count(QLatin1Char('/'));
        // The hidden rule of RAR listings leaves out hidden directories too, so
        // the directory flag is not given to the shared filter.
        if (IsFilteredEntry(name, header.hidden, false, typeList))
            return;
        // A file one level deep adds its top folder: "a/b.jpg" has one '/' and adds "a". Deeper
        // files add nothing here.
        if (depth == 1)
            InsertSortedUnique(folders, name.section(QLatin1Char('/'), 0, 0));
        if (header.directory) {
            // Every directory entry names a folder, at any depth.
            QString folder = name;
            // remove drops every '/', not only the trailing one: "a.b/c/" becomes "a bc" after the
            // dot is replaced.
            if (folder.endsWith(QLatin1Char('/')))
                folder.remove(QLatin1Char('/'));
            folder.replace(QLatin1Char('.'), QLatin1Char(' '));
            InsertSortedUnique(folders, folder);
            return;
        }
        // Only entries classified as Photo count toward the totals and the list.
        if (IsListedPhoto(header, typeList)) {
            unpackedTotal += quint64(header.unpackedSize);
            packedTotal += quint64(header.packedSize);
            items.InsertSorted(MakeItem(number, header));
        }
    });
}

bool GetArchiveItems(const QString& path, const QString& typeList, CXRARItemList& items)
{
    items.RemoveAll();
    return ForEachHeader(path, nullptr, [&](qint32 number, const RarHeader& header) {
        if (IsListedPhoto(header, typeList))
            items.InsertSorted(MakeItem(number, header));
    });
}

QString GetErrorText(int code)
{
    return RarResultText(code);
}

} // namespace RARUtilities

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rarutilities.h"

#include "archive/entryfilters.h"
#include "archive/rarhandle.h"
#include "archive/rarresult.h"
#include "util/logicalorder.h"
#include "util/paths.h"

#include <functional>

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

bool CXRARItemList::InsertSorted(const CXRARItem& item)
{
    const qsizetype at = Search(item.name);
    if (at >= 0)
        return false;
    m_items.insert(-at - 1, item);
    return true;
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
// result but the end of the archive ends the loop with what was read.
bool ForEachHeader(const QString& path, const std::function<void(qint32, const RarHeader&)>& visit)
{
    int openResult = kRarSuccess;
    const auto handle = RarHandle::Open(path, RarOpenMode::List, openResult);
    if (!handle)
        return false;
    handle->SetEmptyPassword();
    RarHeader header;
    for (qint32 number = 0; handle->ReadHeader(header) == kRarSuccess; ++number) {
        visit(number, header);
        if (handle->Skip() != kRarSuccess)
            break;
    }
    return true;
}

bool NamesMacMetadata(const QString& lowerName)
{
    return lowerName.contains(QLatin1String("__macosx")) || lowerName.contains(QLatin1String(".ds_store"));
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
    QStringList& folders, quint64& unpackedTotal, quint64& packedTotal)
{
    items.RemoveAll();
    folders.clear();
    unpackedTotal = 0;
    packedTotal = 0;
    return ForEachHeader(path, [&](qint32 number, const RarHeader& header) {
        const QString name = header.name.toLower();
        const qsizetype depth = name.count(QLatin1Char('/'));
        // The hidden rule of RAR listings leaves out hidden directories too, so
        // the directory flag is not given to the shared filter.
        if (IsFilteredEntry(name, header.hidden, false, typeList))
            return;
        if (depth == 1)
            InsertSortedUnique(folders, name.section(QLatin1Char('/'), 0, 0));
        if (header.directory) {
            // Every directory entry names a folder, at any depth.
            QString folder = name;
            if (folder.endsWith(QLatin1Char('/')))
                folder.remove(QLatin1Char('/'));
            folder.replace(QLatin1Char('.'), QLatin1Char(' '));
            if (!NamesMacMetadata(folder))
                InsertSortedUnique(folders, folder);
            return;
        }
        if (ExtensionInList(name, typeList)) {
            unpackedTotal += quint64(header.unpackedSize);
            packedTotal += quint64(header.packedSize);
            items.InsertSorted(MakeItem(number, header));
        }
    });
}

bool GetArchiveItems(const QString& path, const QString& typeList, CXRARItemList& items)
{
    items.RemoveAll();
    return ForEachHeader(path, [&](qint32 number, const RarHeader& header) {
        if (header.directory || IsFilteredEntry(header.name, header.hidden, false, typeList))
            return;
        if (ExtensionInList(header.name, typeList))
            items.InsertSorted(MakeItem(number, header));
    });
}

QString GetErrorText(int code)
{
    return RarResultText(code);
}

} // namespace RARUtilities

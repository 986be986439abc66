// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One photo entry of a RAR archive, in the shape of the ZIP listing's records.
struct CXRARItem
{
    qint32 index = 0; // headers read before this one; not used to extract
    QString name; // the stored name, letter case unchanged, "/" as separator
    qint64 packedSize = 0; // compressed size (0 when the headers do not give it)
    qint64 size = 0; // uncompressed size
    qint64 created = 0; // RAR headers give one time: the same as modified
    qint64 modified = 0; // seconds since 1970
};

// Photo entries kept sorted by name in logical order. Every entry is kept, an
// equal name too (after the ones already there): each is a photo of its own.
class CXRARItemList
{
public:
    void InsertSorted(const CXRARItem& item);
    bool ContainsName(const QString& name) const { return FindByName(name) >= 0; }
    // The position of the item of that name, or -1.
    qsizetype FindByName(const QString& name) const;
    qsizetype GetSize() const { return m_items.size(); }
    const CXRARItem& ElementAt(qsizetype i) const { return m_items[i]; }
    void RemoveAll() { m_items.clear(); }

private:
    // The position of name, or -(insertion point) - 1.
    qsizetype Search(const QString& name) const;

    QList<CXRARItem> m_items;
};

// Read-only access to RAR 4 and RAR 5 archives. A multi-volume set is read
// through its first volume; a later volume fails to open on its own.
namespace RARUtilities {

// True when the archive opens; otherwise errorCode is the reason (rarresult.h),
// which GetErrorText turns into text.
bool TestArchive(const QString& path, int& errorCode);

// The photo entries to extract (entries left in the archive, hidden or links,
// are not listed), the folder set (lower-cased names in logical order) and the
// size totals of the photos. False only when the archive cannot be opened; a
// reading failure half-way keeps what was read. walkResult, when given, is how
// the header walk ended: kRarEndArchive, kRarNoEndBlock or the failure.
bool GetArchiveContents(const QString& path, const QString& typeList, CXRARItemList& items,
    QStringList& folders, quint64& unpackedTotal, quint64& packedTotal, int* walkResult = nullptr);

// The photo entries to extract. False only when the archive cannot be opened.
bool GetArchiveItems(const QString& path, const QString& typeList, CXRARItemList& items);

QString GetErrorText(int code);

} // namespace RARUtilities

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/entryfilters.h"

#include <QList>
#include <QString>

// One photo entry of a ZIP archive.
struct CXZipItem
{
    qint64 index = 0; // position in the central directory: the key for extracting it
    QString name; // stored path, case unchanged, "/" as separator
    qint64 packedSize = 0; // 0 until the sizes were read
    qint64 size = 0; // 0 until the sizes were read
    qint64 created = 0; // seconds since 1970; 0 when the archive records none
    qint64 modified = 0; // seconds since 1970
    quint32 crc = 0; // CRC-32 of the data, from the central directory
    // Photo, or (listed for the extraction only) a photo left in the archive.
    EntryRole role = EntryRole::Photo;
};

// Items kept sorted by name in logical order. Every entry is kept, an equal
// name too (after the ones already there): each is a photo of its own.
class CXZipItemList
{
public:
    void InsertSorted(const CXZipItem& item);
    bool ContainsName(const QString& name) const;

    qsizetype GetSize() const { return m_items.size(); }
    const CXZipItem& ElementAt(qsizetype i) const { return m_items.at(i); }
    CXZipItem& ElementAt(qsizetype i) { return m_items[i]; }
    void RemoveAll() { m_items.clear(); }

private:
    // Binary search: true when found; insertAt is where the name belongs.
    bool Find(const QString& name, qsizetype& insertAt) const;

    QList<CXZipItem> m_items;
};

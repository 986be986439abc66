// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
};

// Items kept sorted by name in logical order. Names that differ only in case
// are different entries and both are kept; an equal name is not added twice.
class CXZipItemList
{
public:
    // Returns false (and adds nothing) when an item of that name is present.
    bool InsertSorted(const CXZipItem& item);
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

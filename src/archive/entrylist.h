// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"
#include "archive/entryfilters.h"

#include <QList>
#include <QString>

// An archive entry as a listing keeps it: its facts and what it is to the
// extraction.
struct ListedEntry : ArchiveEntry
{
    EntryRole role = EntryRole::Photo;
};

// Entries sorted by name in logical order. Every entry is kept, an equal name
// too (after the ones added before it): each is a photo of its own. The
// entries are added as an archive lists them and sorted once at the end.
class EntryList
{
public:
    void Append(const ListedEntry& entry) { m_entries.append(entry); }
    // Puts the entries added since the last sort in order; the lookups and
    // the walk need it after the last Append.
    void SortByName();
    bool ContainsName(const QString& name) const { return FindByName(name) >= 0; }
    // The position of an entry of that name, or -1.
    qsizetype FindByName(const QString& name) const;

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const ListedEntry& at(qsizetype i) const { return m_entries.at(i); }
    QList<ListedEntry>::const_iterator begin() const { return m_entries.begin(); }
    QList<ListedEntry>::const_iterator end() const { return m_entries.end(); }
    void clear() { m_entries.clear(); }

private:
    // The position of name, or -(insertion point) - 1.
    qsizetype Search(const QString& name) const;

    QList<ListedEntry> m_entries;
};

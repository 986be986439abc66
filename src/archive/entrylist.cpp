// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/entrylist.h"

#include "util/logicalorder.h"

qsizetype EntryList::Search(const QString& name) const
{
    qsizetype lo = 0;
    qsizetype hi = m_entries.size() - 1;
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const int order = CompareLogical(m_entries[mid].name, name);
        if (order < 0)
            lo = mid + 1;
        else if (order > 0)
            hi = mid - 1;
        else
            return mid;
    }
    return -lo - 1;
}

qsizetype EntryList::FindByName(const QString& name) const
{
    const qsizetype at = Search(name);
    return at >= 0 ? at : -1;
}

void EntryList::InsertSorted(const ListedEntry& entry)
{
    qsizetype at = Search(entry.name);
    if (at < 0) {
        at = -at - 1;
    } else {
        while (at < m_entries.size() && CompareLogical(m_entries[at].name, entry.name) == 0)
            ++at;
    }
    m_entries.insert(at, entry);
}

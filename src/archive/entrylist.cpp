// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/entrylist.h"

#include "util/logicalorder.h"

#include <algorithm>

qsizetype EntryList::Search(const QString& name) const
{
    qsizetype lo = 0;
    qsizetype hi = m_entries.size() - 1;
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        // CompareLogical is the order SortByName uses, so the search holds only after the last
        // Append has been sorted.
        const int order = CompareLogical(m_entries[mid].name, name);
        if (order < 0)
            lo = mid + 1;
        else if (order > 0)
            hi = mid - 1;
        else
            return mid;
    }
    // Not found: lo is the insertion point, so an empty list gives -1 and a name after all n
    // entries gives -n-1, always negative.
    return -lo - 1;
}

qsizetype EntryList::FindByName(const QString& name) const
{
    // Among equal names the binary search may land on any one of them.
    const qsizetype at = Search(name);
    return at >= 0 ? at : -1;
}

void EntryList::SortByName()
{
    // stable_sort keeps equal names in the order they were appended.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const ListedEntry& a, const ListedEntry& b) { return CompareLogical(a.name, b.name) < 0; });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/cxzipitem.h"

#include "util/logicalorder.h"

// On an empty list hi starts at -1, so the loop is skipped and insertAt is 0. With equal names
// present, the index found may be any one of them, not the first.
bool CXZipItemList::Find(const QString& name, qsizetype& insertAt) const
{
    qsizetype lo = 0;
    qsizetype hi = m_items.size() - 1;
    while (lo <= hi) {
        // Taking lo plus half the gap keeps the midpoint from overflowing, which lo + hi could do.
        const qsizetype mid = lo + (hi - lo) / 2;
        const int order = CompareLogical(m_items.at(mid).name, name);
        if (order < 0) {
            lo = mid + 1;
        } else if (order > 0) {
            hi = mid - 1;
        } else {
            insertAt = mid;
            return true;
        }
    }
    insertAt = lo;
    return false;
}

void CXZipItemList::InsertSorted(const CXZipItem& item)
{
    qsizetype at = 0;
    if (Find(item.name, at)) {
        // Equal names found earlier lie before the index, so stepping forward to the end of the
        // equal run puts the new item after every existing item with the same name.
        while (at < m_items.size() && CompareLogical(m_items.at(at).name, item.name) == 0)
            ++at;
    }
    m_items.insert(at, item);
}

bool CXZipItemList::ContainsName(const QString& name) const
{
    qsizetype at = 0;
    return Find(name, at);
}

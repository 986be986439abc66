// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxselitem.h"

#include <algorithm>

namespace {

// Comparator for lower_bound, with a bare catalogue index as the key.
bool IndexLess(const CXSelItem& item, int index)
{
    return item.index < index;
}

} // namespace

// Binary search keeps the vector sorted. Example: indices [2, 5, 9]; inserting 7 goes before 9,
// while inserting 5 returns false and leaves the stored row unchanged.
bool InsertSelItem(CXSelection& selection, const CXSelItem& item)
{
    const auto at = std::lower_bound(selection.begin(), selection.end(), item.index, IndexLess);
    if (at != selection.end() && at->index == item.index)
        return false;
    selection.insert(at, item);
    return true;
}

// Only the index is matched; the row plays no part.
int FindSelItem(const CXSelection& selection, int index)
{
    const auto at = std::lower_bound(selection.begin(), selection.end(), index, IndexLess);
    if (at == selection.end() || at->index != index)
        return -1;
    return int(at - selection.begin());
}

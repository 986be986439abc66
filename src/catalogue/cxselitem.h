// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// One checked archive: its index in the catalogue and its row in the list.
struct CXSelItem
{
    int index = 0;
    int row = 0;
};

// A selection kept sorted by catalogue index, each index once.
using CXSelection = std::vector<CXSelItem>;

// Inserts item at its place by index. Returns false, changing nothing, when
// the selection already holds that index.
bool InsertSelItem(CXSelection& selection, const CXSelItem& item);

// The position of the item with this catalogue index (binary search), or -1.
int FindSelItem(const CXSelection& selection, int index);

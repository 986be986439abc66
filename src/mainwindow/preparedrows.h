// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/checklistview.h"

#include <QString>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// Rows made ahead of the list they go to, one per path: the first row made
// for a path stays. Rows taken in the order they were made cost no lookup.
class PreparedRows
{
public:
    // Does nothing when path has a row already.
    void Add(const QString& path, CheckListView::NewRow row);
    // The row made for path, once; nothing without one.
    std::optional<CheckListView::NewRow> Take(const QString& path);
    // Rows made since the last Clear, taken or not.
    int Count() const { return int(m_rows.size()); }
    void Clear();

private:
    std::vector<std::pair<QString, CheckListView::NewRow>> m_rows; // in the order made
    std::unordered_map<QString, std::size_t> m_at; // index in m_rows by path
    std::size_t m_next = 0; // the row after the one taken last
};

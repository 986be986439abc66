// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/preparedrows.h"

void PreparedRows::Add(const QString& path, CheckListView::NewRow row)
{
    if (Contains(path))
        return;
    m_at.insert(path, m_rows.size());
    m_rows.emplace_back(path, std::move(row));
}

std::optional<CheckListView::NewRow> PreparedRows::Take(const QString& path)
{
    // Rows are mostly taken in the order they were made: the next one is
    // tried before the lookup.
    std::size_t index = m_next;
    if (index >= m_rows.size() || m_rows[index].first != path) {
        index = m_at.value(path, m_rows.size());
        // A row taken before has lost its path.
        if (index == m_rows.size() || m_rows[index].first != path)
            return std::nullopt;
    }
    m_next = index + 1;
    m_rows[index].first.clear();
    return std::move(m_rows[index].second);
}

void PreparedRows::Clear()
{
    m_rows.clear();
    m_at.clear();
    m_next = 0;
}

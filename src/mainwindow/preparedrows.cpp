// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/preparedrows.h"

void PreparedRows::Add(const QString& path, CheckListView::NewRow row)
{
    if (m_at.try_emplace(path, m_rows.size()).second)
        m_rows.emplace_back(path, std::move(row));
}

std::optional<CheckListView::NewRow> PreparedRows::Take(const QString& path)
{
    // Rows are mostly taken in the order they were made: the next one is
    // tried before the lookup.
    std::size_t index = m_next;
    if (index >= m_rows.size() || m_rows[index].first != path) {
        const auto at = m_at.find(path);
        // A row taken before has lost its path.
        if (at == m_at.end() || m_rows[at->second].first != path)
            return std::nullopt;
        index = at->second;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxarchivelist.h"

#include "util/logicalorder.h"

#include <algorithm>

// Case-folded order first, exact order only as a tie-break, so the result is 0 only for identical
// strings. "A.zip" and "a.zip" are two records; "A.zip" sorts first because QString compares
// UTF-16 code units.
int CompareCataloguePaths(const QString& a, const QString& b)
{
    if (const int folded = a.compare(b, Qt::CaseInsensitive))
        return folded;
    return a.compare(b, Qt::CaseSensitive);
}

namespace {

// Comparator for lower_bound, with a bare path as the key.
bool PathLess(const CXArchiveFile& record, const QString& path)
{
    return CompareCataloguePaths(record.GetPath(), path) < 0;
}

} // namespace

// A record that sorts strictly after the last one is appended in O(1). An equal path fails that
// test and goes through the binary search, which finds the record already filed.
int CXArchiveList::Add(const CXArchiveFile& record)
{
    // Records mostly come in order: one that sorts last is appended.
    if (m_archives.empty() || CompareCataloguePaths(m_archives.back().GetPath(), record.GetPath()) < 0) {
        m_archives.push_back(record);
        return Count() - 1;
    }
    const auto at = std::lower_bound(m_archives.begin(), m_archives.end(), record.GetPath(), PathLess);
    const int index = int(at - m_archives.begin());
    // On a duplicate path the list is left unchanged, and index is the existing record's position.
    if (at == m_archives.end() || at->GetPath() != record.GetPath())
        m_archives.insert(at, record);
    return index;
}

// Sorts the batch stably, so the first of equal paths stays first, and appends it after the filed
// prefix. It then compacts the batch in place, erases the tail and merges the two sorted runs.
// Example: filed [a, c], batch [c, b, b] sorts to [b, b, c]; the second b and the c are dropped,
// and the merge gives [a, b, c].
void CXArchiveList::AddAll(std::vector<CXArchiveFile> records)
{
    const auto recordLess = [](const CXArchiveFile& a, const CXArchiveFile& b) {
        return CompareCataloguePaths(a.GetPath(), b.GetPath()) < 0;
    };
    // The search hands its files over sorted already, mostly.
    if (!std::is_sorted(records.begin(), records.end(), recordLess))
        std::stable_sort(records.begin(), records.end(), recordLess);
    const auto filed = std::ptrdiff_t(m_archives.size());
    // With nothing filed, the sorted batch becomes the list by move, with no element copies.
    if (filed == 0)
        m_archives = std::move(records);
    else
        m_archives.insert(m_archives.end(), std::make_move_iterator(records.begin()),
            std::make_move_iterator(records.end()));

    // The first record of a path stays: later ones in the batch, and those
    // of a path filed before, go.
    const auto filedEnd = m_archives.begin() + filed;
    auto kept = filedEnd;
    for (auto record = filedEnd; record != m_archives.end(); ++record) {
        const QString& path = record->GetPath();
        const auto at = std::lower_bound(m_archives.begin(), filedEnd, path, PathLess);
        // Equal paths are adjacent in the sorted batch, so checking the last kept batch record
        // catches in-batch repeats. The binary search over the untouched filed prefix catches
        // paths filed before.
        const bool repeated = (kept != filedEnd && std::prev(kept)->GetPath() == path)
            || (at != filedEnd && at->GetPath() == path);
        if (repeated)
            continue;
        if (kept != record)
            *kept = std::move(*record);
        ++kept;
    }
    m_archives.erase(kept, m_archives.end());
    // Both runs are sorted and no path is in both, so the merge restores one sorted list.
    std::inplace_merge(m_archives.begin(), m_archives.begin() + filed, m_archives.end(), recordLess);
}

CXArchiveFile* CXArchiveList::At(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_archives[size_t(index)];
}

const CXArchiveFile* CXArchiveList::At(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_archives[size_t(index)];
}

// Binary search in the catalogue order, then an exact match is required; a path differing only in
// case returns -1.
int CXArchiveList::Find(const QString& path) const
{
    const auto at = std::lower_bound(m_archives.begin(), m_archives.end(), path, PathLess);
    if (at == m_archives.end() || at->GetPath() != path)
        return -1;
    return int(at - m_archives.begin());
}

void CXArchiveList::ClearResults()
{
    for (CXArchiveFile& record : m_archives)
        record.ClearResults();
}

// A record counts while its removed count is 0.
int CXArchiveList::CountNotRemoved() const
{
    return int(std::count_if(m_archives.begin(), m_archives.end(),
        [](const CXArchiveFile& record) { return record.GetRemoved() == 0; }));
}

// The photo extension list is not cleared here.
void CXArchiveList::Reset()
{
    m_archives.clear();
    m_totalSize = 0;
    m_zipCount = 0;
    m_rarCount = 0;
    m_invalidArchives.clear();
    m_skippedArchives.clear();
}

// Any other archive type adds to the total size but to neither counter.
void CXArchiveList::CountArchive(int archiveType, quint64 size)
{
    m_totalSize += size;
    if (archiveType == kArchiveZip)
        ++m_zipCount;
    else if (archiveType == kArchiveRar)
        ++m_rarCount;
}

bool CXArchiveList::AddInvalid(const QString& path)
{
    return InsertSortedUnique(m_invalidArchives, path);
}

bool CXArchiveList::AddSkipped(const QString& path)
{
    return InsertSortedUnique(m_skippedArchives, path);
}

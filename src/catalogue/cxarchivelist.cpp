// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxarchivelist.h"

#include "util/logicalorder.h"

#include <algorithm>

int CompareCataloguePaths(const QString& a, const QString& b)
{
    if (const int folded = a.compare(b, Qt::CaseInsensitive))
        return folded;
    return a.compare(b, Qt::CaseSensitive);
}

namespace {

bool PathLess(const CXArchiveFile& record, const QString& path)
{
    return CompareCataloguePaths(record.GetPath(), path) < 0;
}

} // namespace

int CXArchiveList::Add(const CXArchiveFile& record)
{
    const auto at = std::lower_bound(m_archives.begin(), m_archives.end(), record.GetPath(), PathLess);
    const int index = int(at - m_archives.begin());
    if (at == m_archives.end() || at->GetPath() != record.GetPath())
        m_archives.insert(at, record);
    return index;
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

int CXArchiveList::CountNotRemoved() const
{
    return int(std::count_if(m_archives.begin(), m_archives.end(),
        [](const CXArchiveFile& record) { return record.GetRemoved() == 0; }));
}

void CXArchiveList::Reset()
{
    m_archives.clear();
    m_totalSize = 0;
    m_zipCount = 0;
    m_rarCount = 0;
    m_invalidArchives.clear();
    m_skippedArchives.clear();
}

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

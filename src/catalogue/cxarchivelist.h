// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxarchivefile.h"

#include <QStringList>

#include <vector>

// The catalogue of the archives the last scan found, sorted by path without
// regard to case (exact comparison breaks ties, so two paths that differ only
// in case are two records), with the scan's counters and the lists of
// archives that did not make it in. Held in memory only.
class CXArchiveList
{
public:
    // Inserts a copy at its sorted place and returns its index; a record with
    // the same path is not added again, and its index is returned.
    int Add(const CXArchiveFile& record);
    // Files many records at once, sorting them once: the same order and the
    // same rule for a path already present (the first record is kept) as
    // adding them one by one, in n log n.
    void AddAll(std::vector<CXArchiveFile> records);
    int Count() const { return int(m_archives.size()); }
    // nullptr when index is out of range.
    CXArchiveFile* At(int index);
    const CXArchiveFile* At(int index) const;
    // The index of the record with exactly this path, or -1.
    int Find(const QString& path) const;
    // Removes every record; the counters and lists stay as they are.
    void Clear() { m_archives.clear(); }
    // Empties the per-photo results of every record, before an unpack run.
    void ClearResults();
    int CountNotRemoved() const;

    // Clears records, counters, both lists, as before every scan run.
    void Reset();

    // Counts a scanned archive into the totals, whether or not Add found its
    // path already present.
    void CountArchive(int archiveType, quint64 size);
    quint64 GetTotalSize() const { return m_totalSize; }
    int GetZipCount() const { return m_zipCount; }
    int GetRarCount() const { return m_rarCount; }

    // Archives that failed their test, and those that hold no photo: each in
    // logical order, each path once. False when the path was already listed.
    bool AddInvalid(const QString& path);
    bool AddSkipped(const QString& path);
    const QStringList& GetInvalidArchives() const { return m_invalidArchives; }
    const QStringList& GetSkippedArchives() const { return m_skippedArchives; }

    // The photo extension list handed to the analysis; stored lower-cased.
    void SetPhotoExtensions(const QString& extensions) { m_photoExtensions = extensions.toLower(); }
    const QString& GetPhotoExtensions() const { return m_photoExtensions; }

private:
    std::vector<CXArchiveFile> m_archives;
    quint64 m_totalSize = 0;
    int m_zipCount = 0;
    int m_rarCount = 0;
    QStringList m_invalidArchives;
    QStringList m_skippedArchives;
    QString m_photoExtensions;
};

// The catalogue's order: case-insensitive, then exact.
int CompareCataloguePaths(const QString& a, const QString& b);

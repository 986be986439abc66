// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingtypes.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>

// The user's rules for the decision: three switches, three search actions and
// the three parsed name lists (lower-cased, trimmed, logical order, unique).
struct AnalysisRules
{
    bool enableAutoMergeFolders = false;
    bool enableForceExtract2Folder = false;
    bool enableForceExtract2Here = false;
    SearchAction autoMergeSearchAction = SearchAction::Both;
    SearchAction extract2FolderSearchAction = SearchAction::Both;
    SearchAction extract2HereSearchAction = SearchAction::Both;
    QStringList autoMergeNames;
    QStringList extract2FolderNames;
    QStringList extract2HereNames;
};

// What an archive's listing gives the analysis.
struct ArchiveListing
{
    bool opened = true; // false when the archive could not be listed at all
    QStringList items; // photo entry names, "/" as separator
    QStringList folders; // the folder set: lower-cased, logical order
    quint64 unpackedTotal = 0;
    quint64 packedTotal = 0;
};

struct AnalysisResult
{
    int photos = -1;
    ExtractTarget extractTo = ExtractTarget::Undecided; // Here or Folder once decided
    quint64 photoBytes = 0;
    quint64 photoPackedBytes = 0;
    int folderCount = 0;
    int mergeVerdict = 0;
    int mergeMatched = 0;
    QStringList mergeFolders; // logical order, unique
    // Set when the listing could not read the archive to its end: the archive
    // is filed as invalid with this reason, and its stable key.
    QString invalidReason;
    QString invalidReasonKey;
};

// What the analysis asks of the folder that holds an archive. Within one scan
// run it depends only on the folder, so the run asks the file system once per
// folder, however many archives the folder holds.
class FolderFactsCache
{
public:
    struct Facts
    {
        bool hasSubfolders = false;
        bool severalArchives = false;
    };
    Facts Get(const QString& folder);
    void Clear();

private:
    std::mutex m_lock;
    QHash<QString, Facts> m_facts;
};

// Decides verdict, merge and counts for one archive from its listing.
// folderFacts may be null; then the file system is asked directly.
// Returns the photo count, or -1 when there is no photo or no listing.
int AnalyzeListing(const AnalysisRules& rules, const QString& archivePath, const ArchiveListing& listing,
    FolderFactsCache* folderFacts, AnalysisResult& result);

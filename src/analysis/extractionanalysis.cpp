// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/extractionanalysis.h"

#include "archive/backends/archivebackends.h"
#include "platform/dirlisting.h"
#include "util/logicalorder.h"
#include "util/paths.h"

#include <algorithm>

namespace {

bool LooksInPath(SearchAction action)
{
    return action == SearchAction::ArchivePathname || action == SearchAction::Both;
}

bool LooksInFolders(SearchAction action)
{
    return action == SearchAction::InternalFolders || action == SearchAction::Both;
}

// This is a substring test on the whole path, ignoring case. The name "trip" matches the path
// "/data/Trips/x.zip".
bool PathMatch(const QString& name, const QString& archivePath)
{
    return archivePath.contains(name, Qt::CaseInsensitive);
}

// This is whole-name equality with one folder entry, ignoring case. A nested folder "a/b" is
// matched only by the name "a/b", not by "b".
bool FolderMatch(const QString& name, const QStringList& folders)
{
    for (const QString& folder : folders)
        if (folder.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A forced verdict: the first name found in the path, or else the first name
// equal to one of the archive's folders.
bool ForcedByList(
    const QStringList& names, SearchAction action, const QString& archivePath, const QStringList& folders)
{
    // The path is searched before the folders, and the first match of either kind decides, so the
    // result is the same whichever name matched.
    if (LooksInPath(action))
        for (const QString& name : names)
            if (PathMatch(name, archivePath))
                return true;
    if (!folders.isEmpty() && LooksInFolders(action))
        for (const QString& name : names)
            if (FolderMatch(name, folders))
                return true;
    return false;
}

void SetMerged(AnalysisResult& result, const QString& folderName)
{
    result.mergeVerdict = 1;
    result.mergeMatched = 1;
    InsertSortedUnique(result.mergeFolders, folderName);
}

// The path search merges at most one name, the first that matches. The folder search runs only
// when the path merged nothing, and it adds every matching name to mergeFolders.
void ApplyAutoMerge(const AnalysisRules& rules, const QString& archivePath, const QStringList& folders,
    AnalysisResult& result)
{
    if (LooksInPath(rules.autoMergeSearchAction)) {
        for (const QString& name : rules.autoMergeNames) {
            if (PathMatch(name, archivePath)) {
                SetMerged(result, name);
                break;
            }
        }
    }
    if (result.mergeVerdict == 0 && !folders.isEmpty() && LooksInFolders(rules.autoMergeSearchAction)) {
        const QString joined = folders.join(QStringLiteral(", "));
        for (const QString& name : rules.autoMergeNames)
            if (FolderMatch(name, folders) || joined.contains(name, Qt::CaseSensitive))
                SetMerged(result, name);
    }
}

// Whether the folder has a subfolder, and more than one archive directly in
// it (the volumes of a multi-volume set count as one archive). One listing
// answers both and stops once both are known.
FolderFactsCache::Facts AskFileSystem(const QString& folder)
{
    // Archive counting stops at two, and a later volume of a set is skipped, so a set's volumes
    // add one archive between them.
    const QString extensions = ArchiveExtensions();
    bool hasSubfolder = false;
    int archives = 0;
    ListDirectory(folder, [&](const DirEntry& entry) {
        if (entry.type == DirEntryType::Directory)
            hasSubfolder = true;
        else if (archives < 2 && ExtensionInList(entry.name, extensions)
            && !ArchiveVolumes(JoinPath(folder, entry.name)).laterVolume)
            ++archives;
        // Returning false ends the listing: once a subfolder is seen and two archives are counted,
        // nothing more can change the facts.
        return !hasSubfolder || archives < 2;
    });
    return { hasSubfolder, archives > 1 };
}

} // namespace

// The lock is released while the file system is asked, so other folders are not held up. Two
// threads missing the same folder may both list it, and the later insert replaces the earlier.
FolderFactsCache::Facts FolderFactsCache::Get(const QString& folder)
{
    {
        std::lock_guard lock(m_lock);
        const auto it = m_facts.constFind(folder);
        if (it != m_facts.constEnd())
            return *it;
    }
    const Facts facts = AskFileSystem(folder);
    std::lock_guard lock(m_lock);
    m_facts.insert(folder, facts);
    return facts;
}

void FolderFactsCache::Clear()
{
    std::lock_guard lock(m_lock);
    m_facts.clear();
}

int AnalyzeListing(const AnalysisRules& rules, const QString& archivePath, const ArchiveListing& listing,
    FolderFactsCache* folderFacts, AnalysisResult& result)
{
    // These fields are reset first, so an unlisted archive returns with extractTo Undecided and
    // photos -1. folderCount and the merge fields are then left as the caller passed them.
    result.extractTo = ExtractTarget::Undecided;
    result.photoBytes = 0;
    result.photoPackedBytes = 0;
    result.photos = -1;
    if (!listing.opened)
        return -1;
    result.photoBytes = listing.unpackedTotal;
    result.photoPackedBytes = listing.packedTotal;

    const QStringList& folders = listing.folders;
    result.folderCount = int(folders.size());
    const bool nested = std::any_of(
        folders.begin(), folders.end(), [](const QString& f) { return f.contains(QLatin1Char('/')); });
    // Folder needs at least one folder and only top-level ones. For example, {"a", "b"} gives
    // Folder, {"a", "a/b"} gives Here, and {} gives Here.
    result.extractTo = !folders.isEmpty() && !nested ? ExtractTarget::Folder : ExtractTarget::Here;

    // The folder that really holds the archive (paths are case-sensitive here).
    QString container = PathFolder(archivePath);
    NormalizeFolder(container, false, false);
    const QString containerName = PathFileTitle(container, true).toLower();
    const QString baseName = PathFileTitle(archivePath, false).toLower().trimmed();
    const FolderFactsCache::Facts facts
        = folderFacts ? folderFacts->Get(container) : AskFileSystem(container);

    if (rules.enableAutoMergeFolders)
        ApplyAutoMerge(rules, archivePath, folders, result);

    // Both forced lists are tried; the second wins when both match.
    bool forced = false;
    // Both lists are checked, and the Here list is applied last, so it wins when both match.
    if (rules.enableForceExtract2Folder
        && ForcedByList(rules.extract2FolderNames, rules.extract2FolderSearchAction, archivePath, folders)) {
        result.extractTo = ExtractTarget::Folder;
        forced = true;
    }
    if (rules.enableForceExtract2Here
        && ForcedByList(rules.extract2HereNames, rules.extract2HereSearchAction, archivePath, folders)) {
        result.extractTo = ExtractTarget::Here;
        forced = true;
    }

    if (!forced) {
        const bool rootPhoto = std::any_of(listing.items.begin(), listing.items.end(),
            [](const QString& item) { return !item.contains(QLatin1Char('/')); });
        // A single folder holding every photo already gives the extraction its own folder, so it
        // is unpacked Here. With {"trip"} and items "trip/1.jpg", the result is Here.
        if (result.extractTo == ExtractTarget::Folder && folders.size() == 1 && !rootPhoto)
            result.extractTo = ExtractTarget::Here;
        // Loose photos are put in a folder when the container also holds a subfolder or another
        // archive, so they do not mix with those.
        if (folders.isEmpty() && result.extractTo == ExtractTarget::Here
            && (facts.severalArchives || facts.hasSubfolders))
            result.extractTo = ExtractTarget::Folder;
        // This merges when the archive's base name, its container's name and its only folder are
        // the same, as for "/p/Trip/trip.zip" holding "trip/1.jpg". The names are already
        // lower-cased, so the case-insensitive compare matches regardless of case.
        if (folders.size() == 1 && result.mergeVerdict == 0 && result.extractTo == ExtractTarget::Here
            && baseName.compare(containerName, Qt::CaseInsensitive) == 0
            && containerName.compare(folders.first(), Qt::CaseInsensitive) == 0)
            SetMerged(result, folders.first());
        // A merged archive goes Here unless the container already has subfolders.
        if (result.mergeVerdict == 1 && !facts.hasSubfolders && result.extractTo == ExtractTarget::Folder)
            result.extractTo = ExtractTarget::Here;
    }

    result.photos = listing.items.isEmpty() ? -1 : int(listing.items.size());
    return result.photos;
}

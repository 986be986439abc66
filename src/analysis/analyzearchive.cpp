// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/analyzearchive.h"

#include "archive/archivelisting.h"
#include "archive/backends/archivebackends.h"
#include "catalogue/cxarchiveitem.h"
#include "settings/cxsettings.h"

// Copies each rule as the settings hold it at the call, so a later change to the settings does not
// reach the returned rules.
AnalysisRules RulesFromSettings(const CXSettings& settings)
{
    AnalysisRules rules;
    rules.enableAutoMergeFolders = settings.EnableAutoMergeFolders();
    rules.enableForceExtract2Folder = settings.EnableForceExtract2Folder();
    rules.enableForceExtract2Here = settings.EnableForceExtract2Here();
    rules.autoMergeSearchAction = settings.AutoMergeSearchAction();
    rules.extract2FolderSearchAction = settings.Extract2FolderSearchAction();
    rules.extract2HereSearchAction = settings.Extract2HereSearchAction();
    rules.autoMergeNames = settings.ParsedAutoMergeFolderNames();
    rules.extract2FolderNames = settings.ParsedExtract2FolderNames();
    rules.extract2HereNames = settings.ParsedExtract2HereNames();
    return rules;
}

int AnalyzeArchive(const AnalysisRules& rules, const QString& path, ArchiveReader& reader,
    const QString& typeList, FolderFactsCache* folderFacts, AnalysisResult& result)
{
    // A path ConventionsFor does not recognise gives null. That path is still listed, with
    // default-constructed conventions.
    const ArchiveConventions* conventions = ConventionsFor(path);
    const ArchiveContents contents
        = ListArchiveContents(reader, conventions ? *conventions : ArchiveConventions(), typeList);
    ArchiveListing listing;
    // Only photo names become items, so the count AnalyzeListing returns counts photos alone,
    // while the folders and both totals come from the whole listing.
    for (const ListedEntry& photo : contents.photos)
        listing.items << photo.name;
    listing.folders = contents.folders;
    listing.unpackedTotal = contents.unpackedTotal;
    listing.packedTotal = contents.packedTotal;
    // The verdict and count are decided first. An incomplete walk keeps them but is also flagged
    // invalid below, so a caller sees both.
    const int photos = AnalyzeListing(rules, path, listing, folderFacts, result);
    // A walk that stopped before the archive's end may have missed photos. An
    // archive that ends without its end-of-archive block is listed: its photos
    // can be extracted, though the archive is then kept.
    const ArchiveEnd end = contents.error.end;
    // Only a walk that ended neither whole nor merely missing its end block sets the invalid
    // reason and its key.
    if (end != ArchiveEnd::Whole && end != ArchiveEnd::NoEndBlock) {
        result.invalidReason = ArchiveFailureText(contents.error);
        result.invalidReasonKey = ArchiveFailureReason(contents.error);
    }
    return photos;
}

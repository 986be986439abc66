// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/analyzearchive.h"

#include "archive/rarresult.h"
#include "archive/rarutilities.h"
#include "archive/ziputilities.h"
#include "catalogue/cxarchiveitem.h"
#include "settings/cxsettings.h"

namespace {

// The list keeps its own order, so names taken from a sorted item list come out in the same
// logical name order.
template <typename ItemList> QStringList ItemNames(const ItemList& items)
{
    QStringList names;
    names.reserve(items.GetSize());
    for (qsizetype i = 0; i < items.GetSize(); ++i)
        names << items.ElementAt(i).name;
    return names;
}

} // namespace

// The rules are a copy of the settings at the time of the call, so a settings change after this
// does not reach rules that were already built.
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

int ZipUtilities::AnalyzeArchive(const AnalysisRules& rules, const QString& path, const QString& typeList,
    FolderFactsCache* folderFacts, AnalysisResult& result)
{
    CXZipItemList items;
    ArchiveListing listing;
    // The listing is analysed even when the archive did not open, with whatever items and totals
    // were read up to that point.
    listing.opened = GetArchiveContents(
        path, typeList, items, listing.folders, listing.unpackedTotal, listing.packedTotal);
    listing.items = ItemNames(items);
    const int photos = AnalyzeListing(rules, path, listing, folderFacts, result);
    // This runs after AnalyzeListing, so the unreadable text replaces any reason the analysis
    // itself set.
    if (!listing.opened)
        result.invalidReason = RefusalText(kArchiveUnreadable);
    return photos;
}

int RARUtilities::AnalyzeArchive(const AnalysisRules& rules, const QString& path, const QString& typeList,
    FolderFactsCache* folderFacts, AnalysisResult& result)
{
    CXRARItemList items;
    ArchiveListing listing;
    // The walk result starts at the normal end, so a listing that never sets it leaves
    // invalidReason untouched. Unlike the ZIP path, listing.opened alone sets no reason here.
    int walkResult = kRarEndArchive;
    listing.opened = GetArchiveContents(
        path, typeList, items, listing.folders, listing.unpackedTotal, listing.packedTotal, &walkResult);
    listing.items = ItemNames(items);
    const int photos = AnalyzeListing(rules, path, listing, folderFacts, result);
    // A walk that stopped before the archive's end may have missed photos. A
    // RAR 4 archive without an end-of-archive block is listed: its photos can
    // be extracted, though the archive is then kept.
    if (walkResult != kRarEndArchive && walkResult != kRarNoEndBlock)
        result.invalidReason = GetErrorText(walkResult);
    return photos;
}

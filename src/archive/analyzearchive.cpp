// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/analyzearchive.h"

#include "archive/rarutilities.h"
#include "archive/ziputilities.h"
#include "settings/cxsettings.h"

namespace {

template <typename ItemList> QStringList ItemNames(const ItemList& items)
{
    QStringList names;
    names.reserve(items.GetSize());
    for (qsizetype i = 0; i < items.GetSize(); ++i)
        names << items.ElementAt(i).name;
    return names;
}

} // namespace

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
    // A ZIP listing reports what it read, even of an archive it could not open.
    GetArchiveContents(path, typeList, items, listing.folders, listing.unpackedTotal, listing.packedTotal);
    listing.items = ItemNames(items);
    return AnalyzeListing(rules, path, listing, folderFacts, result);
}

int RARUtilities::AnalyzeArchive(const AnalysisRules& rules, const QString& path, const QString& typeList,
    FolderFactsCache* folderFacts, AnalysisResult& result)
{
    CXRARItemList items;
    ArchiveListing listing;
    listing.opened = GetArchiveContents(
        path, typeList, items, listing.folders, listing.unpackedTotal, listing.packedTotal);
    listing.items = ItemNames(items);
    return AnalyzeListing(rules, path, listing, folderFacts, result);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optionscommand.h"

#include "settings/cxsettings.h"

namespace {

QString Folded(const QString& text)
{
    return text.toLower().trimmed();
}

} // namespace

OptionsSnapshot TakeOptionsSnapshot(const CXSettings& settings)
{
    OptionsSnapshot snapshot;
    snapshot.displayArchiveNameAs = settings.DisplayArchiveNameAs();
    snapshot.extractTo = settings.ExtractTo();
    snapshot.extract2FolderSearchAction = settings.Extract2FolderSearchAction();
    snapshot.extract2HereSearchAction = settings.Extract2HereSearchAction();
    snapshot.autoMergeSearchAction = settings.AutoMergeSearchAction();
    snapshot.enableForceExtract2Folder = settings.EnableForceExtract2Folder();
    snapshot.enableForceExtract2Here = settings.EnableForceExtract2Here();
    snapshot.enableAutoMergeFolders = settings.EnableAutoMergeFolders();
    snapshot.imageFilters = settings.ImageFilters();
    snapshot.otherTypes = Folded(settings.OtherTypes());
    snapshot.extract2FolderNames = Folded(settings.Extract2FolderNames());
    snapshot.extract2HereNames = Folded(settings.Extract2HereNames());
    snapshot.autoMergeFolderNames = Folded(settings.AutoMergeFolderNames());
    return snapshot;
}

bool RescanNeeded(const OptionsSnapshot& before, const OptionsSnapshot& after)
{
    return before.imageFilters != after.imageFilters
        || before.extract2FolderSearchAction != after.extract2FolderSearchAction
        || before.extract2HereSearchAction != after.extract2HereSearchAction
        || before.autoMergeSearchAction != after.autoMergeSearchAction
        || before.otherTypes != after.otherTypes
        || before.enableForceExtract2Folder != after.enableForceExtract2Folder
        || before.extract2FolderNames != after.extract2FolderNames
        || before.enableForceExtract2Here != after.enableForceExtract2Here
        || before.extract2HereNames != after.extract2HereNames
        || before.enableAutoMergeFolders != after.enableAutoMergeFolders
        || before.autoMergeFolderNames != after.autoMergeFolderNames;
}

OptionsFollowUp FinishOptionsCommand(CXSettings& settings, const OptionsSnapshot& before,
    const std::optional<OptionsSheetValues>& values, bool historyCleared, const QString& sourceFolder,
    bool listHasRows)
{
    OptionsFollowUp followUp;
    followUp.refillSourceFolders = historyCleared;
    if (!values) {
        if (historyCleared)
            settings.AddToHistory(sourceFolder);
        return followUp;
    }

    ApplyOptionsValues(*values, settings);
    if (historyCleared) {
        settings.ResetHistory();
        settings.AddToHistory(sourceFolder);
    }
    settings.Save();
    settings.ParseNameLists();

    const OptionsSnapshot after = TakeOptionsSnapshot(settings);
    followUp.applied = true;
    followUp.autoSizeNameColumn = settings.AutoSizeArchiveNameColumn();
    followUp.retitleNameColumn = after.displayArchiveNameAs != before.displayArchiveNameAs;
    followUp.rescanNeeded = RescanNeeded(before, after);
    followUp.rewriteExtractToColumn = after.extractTo != before.extractTo && !followUp.rescanNeeded;
    followUp.rewriteNameColumn = followUp.retitleNameColumn && !followUp.rescanNeeded;
    followUp.askRescan = followUp.rescanNeeded && listHasRows;
    return followUp;
}

QString RescanQuestion(const QString& sourceFolder)
{
    return QStringLiteral(
        "Pictrove needs to rescan the source folder:\n'%1' to accurately reflect your current "
        "settings.\n\nClick OK to continue or Cancel to clear the list.")
        .arg(sourceFolder);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optionsvalues.h"

#include "settings/cxsettings.h"

GeneralOptions ReadGeneralOptions(const CXSettings& settings)
{
    GeneralOptions values;
    values.minimizeToTray = settings.MinimizeToTray();
    values.minimizeOnExit = settings.MinimizeOnExit();
    values.showTooltips = settings.ShowTooltips();
    values.alwaysShowIcon = settings.AlwaysShowIcon();
    values.showSplashscreen = settings.ShowSplashscreen();
    values.confirmCancelProcessing = settings.ConfirmCancelProcessing();
    values.confirmExit = settings.ConfirmExit();
    values.confirmCancelScanning = settings.ConfirmCancelScanning();
    values.confirmDeleteArchive = settings.ConfirmDeleteArchive();
    values.autoSizeArchiveNameColumn = settings.AutoSizeArchiveNameColumn();
    values.displayArchiveNameAs = settings.DisplayArchiveNameAs();
    values.dblClickBehavior = settings.DblClickBehavior();
    return values;
}

ScanProcessOptions ReadScanProcessOptions(const CXSettings& settings)
{
    ScanProcessOptions values;
    values.showScanResults = settings.ShowScanResults();
    values.showUnpackResults = settings.ShowUnpackResults();
    values.autoCheck = settings.AutoCheck();
    values.overwritePhotos = settings.OverwritePhotos();
    values.checkDiskSpaceBeforeUnpacking = settings.CheckDiskSpaceBeforeUnpacking();
    values.autoRenameContainer = settings.AutoRenameContainer();
    values.containerRenameAction = settings.ContainerRenameAction();
    values.extractTo = settings.ExtractTo();
    values.afterExtraction = settings.AfterExtraction();
    values.whenToDelete = settings.WhenToDelete();
    values.validationLevel = settings.ValidationLevel();
    return values;
}

SmartExtractionOptions ReadSmartExtractionOptions(const CXSettings& settings)
{
    SmartExtractionOptions values;
    values.enableForceExtract2Folder = settings.EnableForceExtract2Folder();
    values.extract2FolderSearchAction = settings.Extract2FolderSearchAction();
    values.extract2FolderNames = settings.Extract2FolderNames();
    values.enableForceExtract2Here = settings.EnableForceExtract2Here();
    values.extract2HereSearchAction = settings.Extract2HereSearchAction();
    values.extract2HereNames = settings.Extract2HereNames();
    return values;
}

AutoMergeOptions ReadAutoMergeOptions(const CXSettings& settings)
{
    AutoMergeOptions values;
    values.enableAutoMergeFolders = settings.EnableAutoMergeFolders();
    values.autoMergeSearchAction = settings.AutoMergeSearchAction();
    values.autoMergeFolderNames = settings.AutoMergeFolderNames();
    return values;
}

void ApplyOptionsValues(const OptionsSheetValues& values, CXSettings& settings)
{
    const GeneralOptions& general = values.general;
    settings.SetShowTooltips(general.showTooltips);
    settings.SetShowSplashscreen(general.showSplashscreen);
    settings.SetMinimizeToTray(general.minimizeToTray);
    settings.SetMinimizeOnExit(general.minimizeOnExit);
    settings.SetAlwaysShowIcon(general.alwaysShowIcon);
    settings.SetConfirmExit(general.confirmExit);
    settings.SetConfirmCancelProcessing(general.confirmCancelProcessing);
    settings.SetConfirmCancelScanning(general.confirmCancelScanning);
    settings.SetConfirmDeleteArchive(general.confirmDeleteArchive);
    settings.SetAutoSizeArchiveNameColumn(general.autoSizeArchiveNameColumn);
    settings.SetDisplayArchiveNameAs(general.displayArchiveNameAs);
    settings.SetDblClickBehavior(general.dblClickBehavior);

    if (const auto& scan = values.scanProcess) {
        settings.SetShowScanResults(scan->showScanResults);
        settings.SetShowUnpackResults(scan->showUnpackResults);
        settings.SetAutoCheck(scan->autoCheck);
        settings.SetOverwritePhotos(scan->overwritePhotos);
        settings.SetCheckDiskSpaceBeforeUnpacking(scan->checkDiskSpaceBeforeUnpacking);
        settings.SetAfterExtraction(scan->afterExtraction);
        settings.SetWhenToDelete(scan->whenToDelete);
        settings.SetValidationLevel(scan->validationLevel);
        settings.SetExtractTo(scan->extractTo);
        settings.SetAutoRenameContainer(scan->autoRenameContainer);
        settings.SetContainerRenameAction(scan->containerRenameAction);
    }
    if (const auto& filters = values.imageFilters) {
        settings.SetOtherTypes(filters->otherTypes);
        settings.SetImageFilters(filters->imageFilters);
    }
    if (const auto& smart = values.smartExtraction) {
        settings.SetEnableForceExtract2Folder(smart->enableForceExtract2Folder);
        settings.SetExtract2FolderSearchAction(smart->extract2FolderSearchAction);
        settings.SetExtract2FolderNames(smart->extract2FolderNames);
        settings.SetEnableForceExtract2Here(smart->enableForceExtract2Here);
        settings.SetExtract2HereSearchAction(smart->extract2HereSearchAction);
        settings.SetExtract2HereNames(smart->extract2HereNames);
    }
    if (const auto& merge = values.autoMerge) {
        settings.SetEnableAutoMergeFolders(merge->enableAutoMergeFolders);
        settings.SetAutoMergeFolderNames(merge->autoMergeFolderNames);
        settings.SetAutoMergeSearchAction(merge->autoMergeSearchAction);
    }
}

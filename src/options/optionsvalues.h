// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class CXSettings;

// The values each options page shows and hands back. A page reads them from
// the settings record when it starts; the main window writes them back after
// "Save".

struct GeneralOptions
{
    bool minimizeToTray = false;
    bool minimizeOnExit = false;
    bool showTooltips = false;
    bool alwaysShowIcon = false;
    bool showSplashscreen = false;
    bool confirmCancelProcessing = false;
    bool confirmExit = false;
    bool confirmCancelScanning = false;
    bool confirmDeleteArchive = false;
    bool autoSizeArchiveNameColumn = false;
    int displayArchiveNameAs = 0;
    int dblClickBehavior = 0;
};

struct ScanProcessOptions
{
    bool showScanResults = false;
    bool showUnpackResults = false;
    bool autoCheck = false;
    bool overwritePhotos = false;
    bool checkDiskSpaceBeforeUnpacking = false;
    bool autoRenameContainer = false;
    int containerRenameAction = 0;
    int extractTo = 0;
    int afterExtraction = 0;
    int whenToDelete = 0;
    int validationLevel = 0;
};

struct ImageFilterOptions
{
    QString imageFilters; // as shown: ".jpg; .jpeg; .png;"
    QString otherTypes; // as typed
};

struct SmartExtractionOptions
{
    bool enableForceExtract2Folder = false;
    int extract2FolderSearchAction = 0;
    QString extract2FolderNames;
    bool enableForceExtract2Here = false;
    int extract2HereSearchAction = 0;
    QString extract2HereNames;
};

struct AutoMergeOptions
{
    bool enableAutoMergeFolders = false;
    int autoMergeSearchAction = 0;
    QString autoMergeFolderNames;
};

// What the options sheet hands back after "Save": the General page always,
// every other page only when it was displayed.
struct OptionsSheetValues
{
    GeneralOptions general;
    std::optional<ScanProcessOptions> scanProcess;
    std::optional<ImageFilterOptions> imageFilters;
    std::optional<SmartExtractionOptions> smartExtraction;
    std::optional<AutoMergeOptions> autoMerge;
};

GeneralOptions ReadGeneralOptions(const CXSettings& settings);
ScanProcessOptions ReadScanProcessOptions(const CXSettings& settings);
SmartExtractionOptions ReadSmartExtractionOptions(const CXSettings& settings);
AutoMergeOptions ReadAutoMergeOptions(const CXSettings& settings);

// Writes the values the sheet handed back; pages without values leave their
// settings untouched. The image filters are stored lower-cased and trimmed.
void ApplyOptionsValues(const OptionsSheetValues& values, CXSettings& settings);

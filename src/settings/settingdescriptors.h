// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingtypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <climits>
#include <vector>

// Every persisted setting, in the order the settings file holds them. The
// descriptor of a setting is the one place that names it: the settings file,
// --set, the options sheet and the manual's check all take it from there.
enum class SettingId
{
    MinimizeOnExit,
    ShowSplashscreen,
    ShowTooltips,
    MinimizeToTray,
    AlwaysShowIcon,
    DblClickBehavior,
    ConfirmExit,
    ConfirmCancelProcessing,
    ConfirmCancelScanning,
    ConfirmDeleteArchive,
    AutoSizeArchiveNameColumn,
    DisplayArchiveNameAs,
    LastLocationPath,
    ColumnArchivePathName,
    ColumnArchiveType,
    ColumnArchiveFolders,
    ColumnArchiveLastModified,
    ColumnSmartExtraction,
    ColumnArchiveFileSize,
    ColumnArchivePhotos,
    ColumnAutoMergeFolders,
    ColumnResults,
    AutoCheck,
    AfterExtraction,
    WhenToDelete,
    ValidationLevel,
    OverwritePhotos,
    CheckDiskSpaceBeforeUnpacking,
    ExtractTo,
    AutoRenameContainer,
    ContainerRenameAction,
    ShowScanResults,
    ShowUnpackResults,
    ImageFilters,
    OtherTypes,
    SortColumn,
    SortAscending,
    IsZoomed,
    WindowWidth,
    WindowHeight,
    EnableForceExtract2Folder,
    Extract2FolderSearchAction,
    Extract2FolderNames,
    EnableForceExtract2Here,
    Extract2HereSearchAction,
    Extract2HereNames,
    EnableAutoMergeFolders,
    AutoMergeSearchAction,
    AutoMergeFolderNames,
    NameEncoding,
    Count
};

enum class SettingKind
{
    // A number stored as 0 (off) or any other value (on); a value read is
    // kept as it was stored.
    Switch,
    Number, // a whole number within the descriptor's range
    Choice, // one of the descriptor's choices
    Text,
};

// One value of an enumerated setting.
struct SettingChoice
{
    int value;
    const char* name; // as --set's messages and the manual name it
    const char* text = nullptr; // as the options sheet lists it, when not the name
};

struct SettingDescriptor
{
    SettingId id;
    const char* name; // the stored name, which --set takes
    SettingKind kind;
    int defaultValue = 0; // switches, numbers and choices
    // The default of a text setting. The source-folder and image-type
    // defaults depend on the computer and are given by the settings record.
    const char* defaultText = "";
    // The values an enumerated setting takes, in the order the options sheet
    // lists them. A value read from a file outside them takes the default.
    QList<SettingChoice> choices = {};
    int minimum = INT_MIN; // numbers
    int maximum = INT_MAX;
    // The label of its control on the options sheet; empty for settings the
    // sheet does not show.
    const char* label = "";
    // A change asks for a new scan: what the scan finds depends on it.
    bool changesScan = false;
    // The texts a text setting takes; null: any.
    bool (*acceptsText)(const QString& text) = nullptr;
    // What it takes, in words, for --set's message.
    const char* textAllowed = "";
};

const std::vector<SettingDescriptor>& SettingDescriptors();
const SettingDescriptor& DescriptorOf(SettingId id);
// The descriptor of a stored name; null for a name of no setting.
const SettingDescriptor* FindSetting(const QString& name);
QStringList SettingNames();

// Whether the setting takes this number: any for a switch, the range of a
// number, the values of a choice.
bool IsAllowed(const SettingDescriptor& setting, int value);
// What the setting takes, in words: "0 (Do Nothing), 1 (...) or 2 (...)".
QString DescribeAllowed(const SettingDescriptor& setting);
// The English text of a choice, as the unpack report names it; empty for a
// value of no choice.
QString ChoiceText(SettingId id, int value);
// The label and the choice texts as the options sheet shows them, in the
// user's language (the descriptors mark them for translation, context "Settings").
QString SheetLabel(SettingId id);
QString SheetChoiceText(SettingId id, int value);

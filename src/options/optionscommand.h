// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/optionsvalues.h"

#include <QString>
#include <QStringList>

#include <optional>

class CXSettings;

// The settings as they were before the options sheet, to decide what the list
// must show again. Texts are compared lower-cased and trimmed.
struct OptionsSnapshot
{
    QStringList values; // by setting, in descriptor order
};

OptionsSnapshot TakeOptionsSnapshot(const CXSettings& settings);

// A rescan is needed when a setting changed that what a scan finds depends on
// (the photo types, the analysis' name lists, their switches or search actions).
bool RescanNeeded(const OptionsSnapshot& before, const OptionsSnapshot& after);

// What the main window does after the options sheet closed, in this order.
struct OptionsFollowUp
{
    bool applied = false; // "Save" was pressed and the settings were saved
    // The history was cleared: refill the source-folder box from History and
    // select the source folder.
    bool refillSourceFolders = false;
    bool autoSizeNameColumn = false;
    bool retitleNameColumn = false; // DisplayArchiveNameAs changed
    bool rescanNeeded = false;
    // Then, when applied: the button tooltips per ShowTooltips.
    bool rewriteExtractToColumn = false; // retitle column 7 and rewrite its texts
    bool rewriteNameColumn = false; // rewrite the first column of every row
    // Then, when applied: the tray icon per AlwaysShowIcon.
    // Ask RescanQuestion(source folder) (OK/Cancel, no check box): OK starts a
    // scan after kRescanDelayMs, Cancel clears the list.
    bool askRescan = false;
};

inline constexpr int kRescanDelayMs = 750;

// The settings side of the Options command. values is empty when the sheet
// was cancelled. Applies the values, handles a cleared history (reset and the
// source folder added after "Save"; only the source folder after Cancel),
// saves, re-parses the name lists and decides what the window must do.
OptionsFollowUp FinishOptionsCommand(CXSettings& settings, const OptionsSnapshot& before,
    const std::optional<OptionsValues>& values, bool historyCleared, const QString& sourceFolder,
    bool listHasRows);

// The question asked before the rescan.
QString RescanQuestion(const QString& sourceFolder);

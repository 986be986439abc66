// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionstesthelpers.h"

#include "options/optionscommand.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using S = SettingId;

struct RescanCase
{
    const char* change;
    std::function<void(OptionsValues&)> edit;
    bool rescan;
    bool rewriteExtractToColumn;
    bool rewriteNameColumn;
};

// The values the sheet hands back when every page was displayed and nothing
// was touched.
OptionsValues Unchanged(const CXSettings& settings)
{
    OptionsValues values;
    for (const SettingDescriptor& setting : SettingDescriptors()) {
        // Descriptors with an empty label are left out of the returned values, except
        // ContainerRenameAction, which is kept even though its label is empty.
        if (*setting.label == '\0' && setting.id != S::ContainerRenameAction)
            continue;
        // Text settings are copied as text and all others as numbers. With no edit, the values
        // equal what is stored, which is why the "nothing" case expects every flag false.
        if (setting.kind == SettingKind::Text)
            values.Set(setting.id, settings.Text(setting.id));
        else
            values.Set(setting.id, settings.Number(setting.id));
    }
    return values;
}

// The expected flags show several rules. A change in letter case alone to ImageFilters or
// Extract2FolderNames, or blank OtherTypes, needs no rescan. A DisplayArchiveNameAs change only
// rewrites the name column. An ExtractTo change only rewrites the extract-to column.
const RescanCase kCases[] = {
    { "nothing", [](OptionsValues&) {}, false, false, false },
    { "tooltips", [](OptionsValues& v) { v.Set(S::ShowTooltips, !v.Number(S::ShowTooltips)); }, false, false,
        false },
    { "archive name display", [](OptionsValues& v) { v.Set(S::DisplayArchiveNameAs, 0); }, false, false,
        true },
    { "extract to", [](OptionsValues& v) { v.Set(S::ExtractTo, 2); }, false, true, false },
    { "validation level", [](OptionsValues& v) { v.Set(S::ValidationLevel, 2); }, false, false, false },
    { "image filters", [](OptionsValues& v) { v.Set(S::ImageFilters, ".png;"); }, true, false, false },
    { "image filters in other case",
        [](OptionsValues& v) { v.Set(S::ImageFilters, v.Text(S::ImageFilters).toUpper()); }, false, false,
        false },
    { "other types", [](OptionsValues& v) { v.Set(S::OtherTypes, ".txt;"); }, true, false, false },
    { "other types as blanks", [](OptionsValues& v) { v.Set(S::OtherTypes, "  "); }, false, false, false },
    { "folder search action", [](OptionsValues& v) { v.Set(S::Extract2FolderSearchAction, 2); }, true, false,
        false },
    { "here search action", [](OptionsValues& v) { v.Set(S::Extract2HereSearchAction, 1); }, true, false,
        false },
    { "merge search action", [](OptionsValues& v) { v.Set(S::AutoMergeSearchAction, 1); }, true, false,
        false },
    { "force folder switch", [](OptionsValues& v) { v.Set(S::EnableForceExtract2Folder, 1); }, true, false,
        false },
    { "force here switch", [](OptionsValues& v) { v.Set(S::EnableForceExtract2Here, 1); }, true, false,
        false },
    { "merge switch", [](OptionsValues& v) { v.Set(S::EnableAutoMergeFolders, 1); }, true, false, false },
    { "folder names",
        [](OptionsValues& v) { v.Set(S::Extract2FolderNames, v.Text(S::Extract2FolderNames) + ",scans"); },
        true, false, false },
    { "folder names in other case",
        [](OptionsValues& v) {
            // The expected all-false flags treat a name list that differs only in letter case and
            // in blanks around the names as unchanged.
            v.Set(S::Extract2FolderNames, "  PIC, MEDIUM, LARGE, PHOTO, SET, SMALL, WALLPAPER ");
        },
        false, false, false },
    { "here names", [](OptionsValues& v) { v.Set(S::Extract2HereNames, "premium"); }, true, false, false },
    { "merge names", [](OptionsValues& v) { v.Set(S::AutoMergeFolderNames, "standard,premium"); }, true,
        false, false },
    { "extract to with a rescan",
        [](OptionsValues& v) {
            // ExtractTo and DisplayArchiveNameAs change here too, yet both column rewrites are
            // expected false: once a rescan is needed, no column is rewritten on its own.
            v.Set(S::ExtractTo, 1);
            v.Set(S::DisplayArchiveNameAs, 1);
            v.Set(S::ImageFilters, ".jpg;");
        },
        true, false, false },
};

TEST(OptionsCommand, RescanDecisionFollowsTheChangedSettings)
{
    for (const RescanCase& c : kCases) {
        // Each case runs with an empty list and with a filled one, because askRescan is expected
        // only when a rescan is needed and the list has rows.
        for (const bool listHasRows : { false, true }) {
            TestSettings settings;
            // The snapshot is taken before any value is edited, so it is the baseline the edited
            // values are compared against.
            const OptionsSnapshot before = TakeOptionsSnapshot(*settings);
            OptionsValues values = Unchanged(*settings);
            c.edit(values);
            // The fourth argument is false here. The history test below passes true after clearing
            // the history, and then gets refillSourceFolders.
            const OptionsFollowUp followUp
                = FinishOptionsCommand(*settings, before, values, false, "/photos", listHasRows);
            EXPECT_TRUE(followUp.applied) << c.change;
            EXPECT_EQ(followUp.rescanNeeded, c.rescan) << c.change;
            EXPECT_EQ(followUp.askRescan, c.rescan && listHasRows) << c.change;
            EXPECT_EQ(followUp.rewriteExtractToColumn, c.rewriteExtractToColumn) << c.change;
            EXPECT_EQ(followUp.rewriteNameColumn, c.rewriteNameColumn) << c.change;
        }
    }
    // The folder passed in appears in single quotes on the second line of the fixed question text.
    EXPECT_EQ(RescanQuestion("/photos"),
        "Pictrove needs to rescan the source folder:\n'/photos' to accurately reflect your current "
        "settings.\n\nClick OK to continue or Cancel to clear the list.");
}

} // namespace

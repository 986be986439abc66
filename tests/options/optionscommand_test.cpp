// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionstesthelpers.h"

#include "options/optionscommand.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

struct RescanCase
{
    const char* change;
    std::function<void(OptionsSheetValues&)> edit;
    bool rescan;
    bool rewriteExtractToColumn;
    bool rewriteNameColumn;
};

// The values the sheet hands back when every page was displayed and nothing
// was touched.
OptionsSheetValues Unchanged(const CXSettings& settings)
{
    OptionsSheetValues values;
    values.general = ReadGeneralOptions(settings);
    values.scanProcess = ReadScanProcessOptions(settings);
    values.imageFilters = ImageFilterOptions { settings.ImageFilters(), settings.OtherTypes() };
    values.smartExtraction = ReadSmartExtractionOptions(settings);
    values.autoMerge = ReadAutoMergeOptions(settings);
    return values;
}

const RescanCase kCases[] = {
    { "nothing", [](OptionsSheetValues&) {}, false, false, false },
    { "tooltips", [](OptionsSheetValues& v) { v.general.showTooltips = !v.general.showTooltips; }, false,
        false, false },
    { "archive name display", [](OptionsSheetValues& v) { v.general.displayArchiveNameAs = 0; }, false, false,
        true },
    { "extract to", [](OptionsSheetValues& v) { v.scanProcess->extractTo = 2; }, false, true, false },
    { "validation level", [](OptionsSheetValues& v) { v.scanProcess->validationLevel = 2; }, false, false,
        false },
    { "image filters", [](OptionsSheetValues& v) { v.imageFilters->imageFilters = ".png;"; }, true, false,
        false },
    { "image filters in other case",
        [](OptionsSheetValues& v) { v.imageFilters->imageFilters = v.imageFilters->imageFilters.toUpper(); },
        false, false, false },
    { "other types", [](OptionsSheetValues& v) { v.imageFilters->otherTypes = ".txt;"; }, true, false,
        false },
    { "other types as blanks", [](OptionsSheetValues& v) { v.imageFilters->otherTypes = "  "; }, false, false,
        false },
    { "folder search action",
        [](OptionsSheetValues& v) { v.smartExtraction->extract2FolderSearchAction = 2; }, true, false,
        false },
    { "here search action", [](OptionsSheetValues& v) { v.smartExtraction->extract2HereSearchAction = 1; },
        true, false, false },
    { "merge search action", [](OptionsSheetValues& v) { v.autoMerge->autoMergeSearchAction = 1; }, true,
        false, false },
    { "force folder switch",
        [](OptionsSheetValues& v) { v.smartExtraction->enableForceExtract2Folder = true; }, true, false,
        false },
    { "force here switch", [](OptionsSheetValues& v) { v.smartExtraction->enableForceExtract2Here = true; },
        true, false, false },
    { "merge switch", [](OptionsSheetValues& v) { v.autoMerge->enableAutoMergeFolders = true; }, true, false,
        false },
    { "folder names", [](OptionsSheetValues& v) { v.smartExtraction->extract2FolderNames += ",scans"; }, true,
        false, false },
    { "folder names in other case",
        [](OptionsSheetValues& v) {
            v.smartExtraction->extract2FolderNames = "  PIC, MEDIUM, LARGE, PHOTO, SET, SMALL, WALLPAPER ";
        },
        false, false, false },
    { "here names", [](OptionsSheetValues& v) { v.smartExtraction->extract2HereNames = "premium"; }, true,
        false, false },
    { "merge names", [](OptionsSheetValues& v) { v.autoMerge->autoMergeFolderNames = "standard,premium"; },
        true, false, false },
    { "extract to with a rescan",
        [](OptionsSheetValues& v) {
            v.scanProcess->extractTo = 1;
            v.general.displayArchiveNameAs = 1;
            v.imageFilters->imageFilters = ".jpg;";
        },
        true, false, false },
};

TEST(OptionsCommand, RescanDecisionFollowsTheChangedSettings)
{
    for (const RescanCase& c : kCases) {
        for (const bool listHasRows : { false, true }) {
            TestSettings settings;
            const OptionsSnapshot before = TakeOptionsSnapshot(*settings);
            OptionsSheetValues values = Unchanged(*settings);
            c.edit(values);
            const OptionsFollowUp followUp
                = FinishOptionsCommand(*settings, before, values, false, "/photos", listHasRows);
            EXPECT_TRUE(followUp.applied) << c.change;
            EXPECT_EQ(followUp.rescanNeeded, c.rescan) << c.change;
            EXPECT_EQ(followUp.askRescan, c.rescan && listHasRows) << c.change;
            EXPECT_EQ(followUp.rewriteExtractToColumn, c.rewriteExtractToColumn) << c.change;
            EXPECT_EQ(followUp.rewriteNameColumn, c.rewriteNameColumn) << c.change;
        }
    }
    EXPECT_EQ(RescanQuestion("/photos"),
        "Pictrove needs to rescan the source folder:\n'/photos' to accurately reflect your current "
        "settings.\n\nClick OK to continue or Cancel to clear the list.");
}

} // namespace

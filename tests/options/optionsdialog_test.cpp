// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionstesthelpers.h"

#include "options/namelisteditor.h"
#include "options/optionscommand.h"
#include "options/optionsdialog.h"
#include "options/settingchoicebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

template <typename Widget> Widget* Find(const OptionsDialog& sheet, const char* name)
{
    // Failure to find the widget is only recorded, not fatal, and null is still returned. Callers
    // dereference the result at once, so the name must match the widget's objectName.
    Widget* widget = sheet.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Presses the mouse on a tab the way a user switches pages.
void ClickTab(OptionsDialog& sheet, int page)
{
    // A press and a release are sent at the centre of the tab's rectangle and delivered
    // synchronously. Unlike setCurrentIndex, this goes through the path a user's click takes,
    // where the sheet can refuse the switch.
    QTabBar* bar = sheet.Tabs()->tabBar();
    const QPointF centre = bar->tabRect(page).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, bar->mapToGlobal(centre), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, bar->mapToGlobal(centre), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

TEST(OptionsDialog, SaveAtOnceAppliesOnlyTheGeneralPage)
{
    TestSettings settings;
    settings->SetShowTooltips(true);
    settings->SetConfirmDeleteArchive(true);
    // After saving, this setting reads back as -1, because the box holding no selection returns -1
    // as its value.
    settings->SetDisplayArchiveNameAs(ArchiveNameDisplay(7)); // stored by no item: the box has no selection
    settings->SetAutoCheck(true);
    const QString filters = settings->ImageFilters();
    const QString folderNames = settings->Extract2FolderNames();
    const OptionsSnapshot before = TakeOptionsSnapshot(*settings);

    OptionsDialog sheet(*settings);
    Find<QCheckBox>(sheet, "ShowTooltips")->setChecked(false);
    Find<QCheckBox>(sheet, "ConfirmDeleteArchive")->setChecked(false);
    // Controls of pages never displayed carry nothing back.
    Find<QCheckBox>(sheet, "AutoCheck")->setChecked(false);
    // The merge switch sits on a page never displayed, so it is expected to stay false after
    // applying.
    Find<QCheckBox>(sheet, "EnableAutoMergeFolders")->setChecked(true);
    // Clicking Save accepts the dialog synchronously, so result() can be checked straight away.
    sheet.SaveButton()->click();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);

    const OptionsValues values = sheet.Values();
    // Only controls of the General page were displayed, so values of the other pages are absent
    // rather than set to their controls' states.
    for (const SettingId other : { SettingId::AutoCheck, SettingId::ImageFilters,
             SettingId::EnableForceExtract2Folder, SettingId::EnableAutoMergeFolders })
        EXPECT_FALSE(values.Has(other)) << DescriptorOf(other).name;
    // With only General-page values, no rescan is needed even though the list has rows.
    const OptionsFollowUp followUp = FinishOptionsCommand(*settings, before, values, false, "/photos", true);
    EXPECT_TRUE(followUp.applied);
    EXPECT_FALSE(followUp.rescanNeeded);
    EXPECT_FALSE(followUp.askRescan);
    EXPECT_FALSE(settings->ShowTooltips());
    EXPECT_FALSE(settings->ConfirmDeleteArchive());
    EXPECT_EQ(settings->DisplayArchiveNameAs(), ArchiveNameDisplay(-1));
    EXPECT_TRUE(settings->AutoCheck());
    EXPECT_FALSE(settings->EnableAutoMergeFolders());
    EXPECT_EQ(settings->ImageFilters(), filters);
    EXPECT_EQ(settings->Extract2FolderNames(), folderNames);
}

TEST(OptionsDialog, MinimizeToTrayChecksAndGreysTheTrayIconBox)
{
    TestSettings settings;
    settings->SetMinimizeToTray(false);
    settings->SetAlwaysShowIcon(false);
    OptionsDialog sheet(*settings);
    QCheckBox* toTray = Find<QCheckBox>(sheet, "MinimizeToTray");
    QCheckBox* icon = Find<QCheckBox>(sheet, "AlwaysShowIcon");
    EXPECT_TRUE(icon->isEnabled());
    EXPECT_FALSE(icon->isChecked());

    // While MinimizeToTray is checked, the icon box is forced on and greyed. Unchecking it enables
    // the box again but leaves it checked.
    toTray->click();
    EXPECT_TRUE(icon->isChecked());
    EXPECT_FALSE(icon->isEnabled());
    toTray->click();
    EXPECT_TRUE(icon->isChecked());
    EXPECT_TRUE(icon->isEnabled());

    // The same rule is applied when the sheet opens on stored settings, not only when the user
    // clicks.
    TestSettings stored;
    stored->SetMinimizeToTray(true);
    stored->SetAlwaysShowIcon(false);
    OptionsDialog opened(*stored);
    EXPECT_TRUE(Find<QCheckBox>(opened, "AlwaysShowIcon")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(opened, "AlwaysShowIcon")->isEnabled());
}

TEST(OptionsDialog, DoNothingAfterExtractionDisablesWhenToDelete)
{
    TestSettings settings;
    settings->SetAfterExtraction(AfterExtractionAction(7));
    // Opening on the scan process page makes its controls count as displayed, so their values are
    // returned on save.
    OptionsDialog sheet(*settings, nullptr, OptionsDialog::kScanProcessPage);
    auto* after = Find<SettingChoiceBox>(sheet, "AfterExtraction");
    auto* when = Find<SettingChoiceBox>(sheet, "WhenToDelete");
    EXPECT_EQ(after->SelectedValue(), -1);
    EXPECT_TRUE(when->isEnabled()) << "no selection counts as not \"Do Nothing\"";

    // The recycle choice is listed before the permanent one.
    EXPECT_EQ(after->itemText(1), "Delete Archive (Move to Trash)");
    // The item at index 1 carries the value 2, so an item's index and its stored value differ.
    EXPECT_EQ(after->itemData(1).toInt(), 2);
    after->Select(0);
    EXPECT_EQ(after->currentText(), "Do Nothing");
    EXPECT_FALSE(when->isEnabled());
    after->Select(1);
    EXPECT_TRUE(when->isEnabled());
    after->Select(0);

    sheet.SaveButton()->click();
    const OptionsValues values = sheet.Values();
    ASSERT_TRUE(values.Has(SettingId::AfterExtraction));
    EXPECT_EQ(values.Number(SettingId::AfterExtraction), 0);
    EXPECT_EQ(values.Number(SettingId::WhenToDelete), 1);
}

TEST(OptionsDialog, AnEmptyImageFilterKeepsThePageActive)
{
    RecordedMessages recorded;
    TestSettings settings;
    // Message boxes go to the recorder instead of being shown, so their icons and texts can be
    // counted and compared.
    OptionsDialog sheet(*settings, nullptr, OptionsDialog::kImageTypeFiltersPage, recorded.Function());
    // The sheet is shown so the test can check below that a refused Save leaves it visible.
    sheet.show();
    auto* formats = Find<QTableWidget>(sheet, "Formats");
    auto* shown = Find<QLineEdit>(sheet, "ImageFilters");
    ASSERT_GT(formats->rowCount(), 0);
    int pngRow = -1;
    for (int row = 0; row < formats->rowCount(); ++row) {
        EXPECT_EQ(formats->item(row, 0)->checkState(), Qt::Checked) << row;
        formats->item(row, 0)->setCheckState(Qt::Unchecked);
        if (formats->item(row, 0)->text() == "PNG Image Format")
            pngRow = row;
    }
    ASSERT_GE(pngRow, 0);
    EXPECT_EQ(shown->text(), "");

    // With no format chosen, a click on another tab is refused and both the active page and the
    // tab bar stay put.
    ClickTab(sheet, OptionsDialog::kGeneralPage);
    EXPECT_EQ(sheet.ActivePage(), OptionsDialog::kImageTypeFiltersPage);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), OptionsDialog::kImageTypeFiltersPage);
    // A call to SetActivePage is refused the same way and returns false.
    EXPECT_FALSE(sheet.SetActivePage(OptionsDialog::kAutoMergeFoldersPage));
    EXPECT_EQ(sheet.Tabs()->currentIndex(), OptionsDialog::kImageTypeFiltersPage);
    sheet.SaveButton()->click();
    EXPECT_TRUE(sheet.isVisible());
    // The three refused attempts (tab click, SetActivePage and Save) each record a message. Only
    // the first message's text is compared.
    ASSERT_EQ(recorded.messages.size(), 3u);
    EXPECT_EQ(recorded.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(recorded.messages[0].text,
        "Please choose at least one photo format (JPEG|PNG|BMP|TIFF|GIF|PSD) to include for before clicking "
        "OK.");

    formats->item(pngRow, 0)->setCheckState(Qt::Checked);
    // Checking one row writes that format's extension, followed by a semicolon, into the filter
    // field.
    EXPECT_EQ(shown->text(), ".png;");
    ClickTab(sheet, OptionsDialog::kGeneralPage);
    EXPECT_EQ(sheet.ActivePage(), OptionsDialog::kGeneralPage);
    sheet.SaveButton()->click();
    ASSERT_TRUE(sheet.Values().Has(SettingId::ImageFilters));
    EXPECT_EQ(sheet.Values().Text(SettingId::ImageFilters), ".png;");
    // The count stays at 3, so once a format is chosen neither the tab switch nor Save raises a
    // new message.
    EXPECT_EQ(recorded.messages.size(), 3u);
}

TEST(OptionsDialog, ForceNamesInBothListsAreReportedOnceInLowerCase)
{
    RecordedMessages recorded;
    TestSettings settings;
    settings->SetEnableForceExtract2Folder(true);
    settings->SetEnableForceExtract2Here(true);
    settings->SetExtract2FolderNames("set, large");
    settings->SetExtract2HereNames("photo, premium, set");
    OptionsDialog sheet(*settings, nullptr, OptionsDialog::kSmartExtractionPage, recorded.Function());
    auto* folder = Find<NameListEditor>(sheet, "Extract2FolderNames");
    // Adding "Photo" and "PHOTO" makes "photo" appear in both lists despite the differing case.
    // "set" is already in both.
    folder->AddItem("Photo");
    folder->AddItem("PHOTO");

    // Leaving the page is refused. The warning names each shared name once, in lower case, even
    // though the folder list holds two spellings of "photo".
    EXPECT_FALSE(sheet.SetActivePage(OptionsDialog::kGeneralPage));
    ASSERT_EQ(recorded.messages.size(), 1u);
    EXPECT_EQ(recorded.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(recorded.messages[0].text,
        "The following folder names exist in both the 'Extract to Folder' and 'Extract to Here' fields:\n\n"
        "\t> photo\n\t> set\n\nPlease make sure each field contains unique folder names before clicking on "
        "'Save'.");

    // With one list switched off the same names are accepted.
    Find<QCheckBox>(sheet, "EnableForceExtract2Here")->setChecked(false);
    // With the Extract to Here list switched off, the same names pass, and Save raises no further
    // message.
    sheet.SaveButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(recorded.messages.size(), 1u);
    ASSERT_TRUE(sheet.Values().Has(SettingId::Extract2FolderNames));
    // The stored names come back with their blanks removed, joined by commas, with "large" before
    // "set". The added items follow in the order added, keeping their case.
    EXPECT_EQ(sheet.Values().Text(SettingId::Extract2FolderNames), "large,set,Photo,PHOTO");
}

TEST(OptionsDialog, ClearedHistoryStaysClearedAfterCancel)
{
    TestSettings settings;
    settings->SetHistory({ "/a", "/b" });
    OptionsDialog sheet(*settings);
    auto* clear = Find<QPushButton>(sheet, "ClearHistory");
    // Clearing writes to the settings at once, before the dialog closes. That is why cancelling
    // cannot undo it.
    clear->click();
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_TRUE(settings->History().isEmpty());
    sheet.reject();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_TRUE(sheet.HistoryCleared());

    // The nullopt values stand for a cancelled sheet, true for a cleared history and "/b" for the
    // current folder. Nothing is applied, the source folders are refilled, and the history holds
    // only "/b".
    const OptionsFollowUp followUp
        = FinishOptionsCommand(*settings, TakeOptionsSnapshot(*settings), std::nullopt, true, "/b", true);
    EXPECT_FALSE(followUp.applied);
    EXPECT_TRUE(followUp.refillSourceFolders);
    EXPECT_EQ(settings->History(), QStringList { "/b" });
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/namelisteditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Reads the entries in the order the box shows them, which the tests find sorted, not as given.
QStringList Entries(const NameListEditor& box)
{
    QStringList entries;
    for (int i = 0; i < box.Count(); ++i)
        entries << box.GetItemText(i);
    return entries;
}

// sendEvent delivers the key at once without the event loop, so its effect can be checked on
// return.
void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
}

class NameList : public ::testing::Test
{
protected:
    NameList()
        : box(QStringLiteral("Names"))
    {
        // Only New and Delete are made; Button returns null for any other, such as Move Up.
        box.SetStandardButtons(NameListEditor::kNewButton | NameListEditor::kDeleteButton);
        // Seven names separated by commas and spaces; the box shows them sorted.
        box.SetNamesText(QStringLiteral("pic, medium, large, photo, set, small, wallpaper"));
        box.show();
    }

    QLineEdit* Editor() const
    {
        // The open line editor is the index widget at the current index; null when no edit is
        // open.
        return qobject_cast<QLineEdit*>(box.List()->indexWidget(box.List()->currentIndex()));
    }

    // Types text into the open editor and ends the edit with key.
    void Type(const QString& text, int key)
    {
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        // Setting the text and then pressing a key stands in for typing each character.
        editor->setText(text);
        Press(editor, key);
        // Enter commits through a queued call; the closed editor is deleted later.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    NameListEditor box;
};

TEST_F(NameList, FillsFromTheSettingAndWritesBackJoined)
{
    // Shown sorted, and NamesText joins them with bare commas and no spaces.
    const QStringList sorted = { "large", "medium", "photo", "pic", "set", "small", "wallpaper" };
    EXPECT_EQ(Entries(box), sorted);
    EXPECT_EQ(box.NamesText(), "large,medium,photo,pic,set,small,wallpaper");

    // Names are trimmed, lower-cased and merged, so three spellings of photo give one entry.
    box.SetNamesText(QStringLiteral(" Photo ,photo,  PHOTO"));
    EXPECT_EQ(Entries(box), QStringList { "photo" });
    box.SetNamesText(QString());
    EXPECT_EQ(box.Count(), 0);
    // An empty list writes back an empty string.
    EXPECT_EQ(box.NamesText(), "");
    EXPECT_EQ(box.Button(NameListEditor::kNewButton)->toolTip(), "New");
    EXPECT_EQ(box.Button(NameListEditor::kDeleteButton)->toolTip(), "Delete");
    EXPECT_EQ(box.Button(NameListEditor::kMoveUpButton), nullptr);
}

TEST_F(NameList, NewEntryIsKeptAsTypedOnlyWhenNotEmpty)
{
    box.Button(NameListEditor::kNewButton)->click();
    ASSERT_TRUE(box.IsEditing());
    // New appends an empty entry at index 7 and opens it, disabling both buttons until the edit
    // ends.
    EXPECT_EQ(box.Count(), 8);
    EXPECT_EQ(box.GetSelItem(), 7);
    EXPECT_FALSE(box.Button(NameListEditor::kNewButton)->isEnabled());
    EXPECT_FALSE(box.Button(NameListEditor::kDeleteButton)->isEnabled());
    // A new entry committed empty is dropped, leaving 7 again.
    Type(QString(), Qt::Key_Return);
    EXPECT_FALSE(box.IsEditing());
    EXPECT_EQ(box.Count(), 7);
    EXPECT_TRUE(box.Button(NameListEditor::kNewButton)->isEnabled());

    Press(box.List(), Qt::Key_Insert);
    ASSERT_TRUE(box.IsEditing());
    Type(QStringLiteral("Photo Set"), Qt::Key_Escape);
    EXPECT_EQ(box.Count(), 7) << "Escape abandons a new entry";

    Press(box.List(), Qt::Key_Insert);
    Type(QStringLiteral("Photo Set"), Qt::Key_Return);
    Press(box.List(), Qt::Key_Insert);
    Type(QStringLiteral("large"), Qt::Key_Enter);
    // Entries committed in the editor keep their case and go at the end, even a repeat of "large";
    // only SetNamesText sorts and merges.
    EXPECT_EQ(box.NamesText(), "large,medium,photo,pic,set,small,wallpaper,Photo Set,large");

    // The saved text opened again: the repeat shows once, the typed name in lower case.
    box.SetNamesText(box.NamesText());
    EXPECT_EQ(Entries(box),
        (QStringList { "large", "medium", "photo", "photo set", "pic", "set", "small", "wallpaper" }));
}

TEST_F(NameList, EditingAnEntryToEmptyOrEscapeKeepsItsText)
{
    box.SelectItem(2);
    Press(box.List(), Qt::Key_F2);
    ASSERT_TRUE(box.IsEditing());
    // An existing entry committed empty keeps its old text instead of being removed.
    Type(QString(), Qt::Key_Return);
    EXPECT_EQ(box.GetItemText(2), "photo");

    // Space also opens the editor on the selected entry.
    Press(box.List(), Qt::Key_Space);
    ASSERT_TRUE(box.IsEditing());
    Type(QStringLiteral("scans"), Qt::Key_Escape);
    EXPECT_EQ(box.GetItemText(2), "photo");

    box.EditItem(2);
    Type(QStringLiteral("Scans "), Qt::Key_Return);
    // Text committed into an existing entry is kept as typed, trailing space and capital included.
    EXPECT_EQ(box.GetItemText(2), "Scans ");
    EXPECT_EQ(box.Count(), 7);

    // Keys with a modifier that no button owns do nothing.
    Press(box.List(), Qt::Key_Space, Qt::ShiftModifier);
    Press(box.List(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_FALSE(box.IsEditing());
    EXPECT_EQ(box.Count(), 7);
}

TEST_F(NameList, DeleteSelectsTheEntryAtTheSamePlaceOrThePreviousOne)
{
    box.SelectItem(2);
    Press(box.List(), Qt::Key_Delete);
    EXPECT_EQ(Entries(box), (QStringList { "large", "medium", "pic", "set", "small", "wallpaper" }));
    // Deleting index 2 selects the entry that moved into its place.
    EXPECT_EQ(box.GetSelItem(), 2);

    box.SelectItem(5);
    box.Button(NameListEditor::kDeleteButton)->click();
    // Deleting the last entry, index 5, selects the new last one, index 4.
    EXPECT_EQ(box.GetSelItem(), 4);
    EXPECT_EQ(box.GetItemText(4), "small");

    box.SetNamesText(QStringLiteral("only"));
    box.SelectItem(0);
    box.OnDelete();
    EXPECT_EQ(box.Count(), 0);
    // With no entries left there is no selection, -1.
    EXPECT_EQ(box.GetSelItem(), -1);
    EXPECT_EQ(box.NamesText(), "");
    // OnDelete on an empty list changes nothing.
    box.OnDelete();
    EXPECT_EQ(box.Count(), 0);
}

TEST_F(NameList, DisablingTheControlDisablesListAndButtons)
{
    // Disabling the box disables its list and both buttons; enabling it again brings them back.
    box.setEnabled(false);
    EXPECT_FALSE(box.List()->isEnabled());
    EXPECT_FALSE(box.Button(NameListEditor::kNewButton)->isEnabled());
    EXPECT_FALSE(box.Button(NameListEditor::kDeleteButton)->isEnabled());
    box.setEnabled(true);
    EXPECT_TRUE(box.List()->isEnabled());
    EXPECT_TRUE(box.Button(NameListEditor::kNewButton)->isEnabled());
}

} // namespace

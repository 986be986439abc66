// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures/gui/scriptedmessageboxes.h"
#include "journal/runjournal.h"
#include "mainwindow/undolastrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Kind = ScriptedMessageBoxService::Kind;

// A run that wrote one photo and made its folder, journaled as a run does.
class UndoLastRunCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The journal folder is cleared here and in TearDown, so each test sees only the run
        // journaled below.
        QDir(JournalFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("Holiday")));
        QFile photo(m_photo);
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.write("123456789");
        photo.close();
        // The photo's modification time from stat is journaled with its size and CRC; the
        // edited-photo test departs from these by appending bytes.
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(m_photo).constData(), &info), 0);
        RunJournal journal;
        ASSERT_TRUE(journal.Open(m_dir.path(), {}));
        // The folder is journaled before the photo inside it, in the order a run makes them.
        journal.FolderCreated(m_dir.filePath("Holiday"));
        // 0xcbf43926: the CRC-32 of "123456789".
        journal.PhotoWritten(m_photo, 9, 0xcbf43926u, qint64(info.st_mtim.tv_sec));
        // The journal is closed as a completed run, the state UndoLastRun is exercised on.
        journal.Ended(QStringLiteral("completed"));
    }
    void TearDown() override { QDir(JournalFolder()).removeRecursively(); }

    QTemporaryDir m_dir;
    // Built from m_dir, which is declared above it, so the temporary folder exists when this path
    // is made.
    QString m_photo = m_dir.filePath("Holiday/a.jpg");
    ScriptedMessageBoxService m_boxes;
};

TEST_F(UndoLastRunCommand, AsksOnceWithTheCountsAndCancelChangesNothing)
{
    // Cancel is answered to the single question, which must leave the photo in place.
    m_boxes.ScriptOkCancel(false);
    UndoLastRun(nullptr, m_boxes);
    ASSERT_EQ(m_boxes.History().size(), 1);
    EXPECT_EQ(m_boxes.History()[0].kind, Kind::OkCancel);
    EXPECT_TRUE(m_boxes.History()[0].text.contains("1 photo to remove, 1 folder to remove"))
        << m_boxes.History()[0].text.toStdString();
    EXPECT_TRUE(QFile::exists(m_photo));
}

TEST_F(UndoLastRunCommand, UndoesAndTellsWhatItDid)
{
    m_boxes.ScriptOkCancel(true);
    UndoLastRun(nullptr, m_boxes);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("Holiday")));
    // Two boxes: the question, then a notice of what was removed.
    ASSERT_EQ(m_boxes.History().size(), 2);
    EXPECT_EQ(m_boxes.History()[1].kind, Kind::Notice);
    EXPECT_TRUE(m_boxes.History()[1].text.startsWith("Undone: 1 photo removed, 1 folder removed"))
        << m_boxes.History()[1].text.toStdString();

    // Once undone, a second time finds nothing left and asks nothing.
    UndoLastRun(nullptr, m_boxes);
    // The third box is a notice alone, with no question asked.
    ASSERT_EQ(m_boxes.History().size(), 3);
    EXPECT_EQ(m_boxes.History()[2].kind, Kind::Notice);
}

TEST_F(UndoLastRunCommand, AnEditedPhotoIsKeptAndNamed)
{
    // Appending changes the file from the journaled 9 bytes and CRC 0xcbf43926, so it no longer
    // matches the run.
    QFile photo(m_photo);
    ASSERT_TRUE(photo.open(QIODevice::Append));
    photo.write("edited");
    photo.close();
    m_boxes.ScriptOkCancel(true);
    UndoLastRun(nullptr, m_boxes);
    EXPECT_TRUE(QFile::exists(m_photo));
    ASSERT_FALSE(m_boxes.History().isEmpty());
    // The final notice names the kept photo and why it was kept.
    EXPECT_TRUE(m_boxes.History().last().text.contains(m_photo + ": changed since the run"))
        << m_boxes.History().last().text.toStdString();
}

} // namespace

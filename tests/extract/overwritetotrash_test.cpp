// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"

#include "fixtures/imagebuilder.h"

#include "journal/runjournal.h"
#include "journal/runrecord.h"
#include "journal/trashentry.h"

#include <QDir>
#include <QFile>

namespace {

// With Overwrite Photos, the file a photo replaces goes to the Trash, where the
// run's journal names it, and comes back through the file manager or undo.
class OverwriteToTrash : public ExtractTest
{
protected:
    // Empties the Trash before each test, so Trashed() sees only what this test sent there.
    // Overwrite Photos is on for every test of this suite.
    void SetUp() override
    {
        QDir(TrashFolder()).removeRecursively();
        m_settings->SetOverwritePhotos(true);
    }
    // Empties the Trash again so that no trashed file is left for the next test.
    void TearDown() override { QDir(TrashFolder()).removeRecursively(); }

    // The user's own a.jpg, there before the run.
    void PlaceOldFile(const QByteArray& bytes)
    {
        QDir().mkpath(Folder());
        QFile old(PathIn("a.jpg"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(bytes);
    }

    // The Trash lies under XDG_DATA_HOME. Trashed() lists its "files" folder, hidden names
    // included, where the moved a.jpg keeps its own name.
    static QString TrashFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"); }
    static QStringList Trashed()
    {
        return QDir(TrashFolder() + "/files").entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_P(OverwriteToTrash, TheReplacedFileGoesToTheTrashAndTheJournalNamesIt)
{
    PlaceOldFile("the user's old bytes");
    const QString path = WriteArchive("set", { { "a.jpg", "new" }, { "b.jpg", "bb" } });
    QTemporaryDir journals;
    RunJournal journal;
    // The journal covers the photo folder and keeps its files in a temporary folder. Pointing
    // m_context.journal at it makes the extraction record its events there.
    ASSERT_TRUE(journal.Open(Folder(), {}, journals.path()));
    m_context.journal = &journal;

    CXArchiveFile record = Record(path);
    EXPECT_TRUE(Extract(record));

    EXPECT_EQ(ReadFile(PathIn("a.jpg")), "new");
    ASSERT_EQ(Trashed(), QStringList { "a.jpg" });
    const QString inTrash = TrashFolder() + "/files/a.jpg";
    EXPECT_EQ(ReadFile(inTrash), "the user's old bytes");
    // The Trash's info file for the moved file holds a.jpg's original path, which is what lets it
    // go back to its place.
    EXPECT_EQ(TrashInfoOriginalPath(TrashInfoPath(inTrash)), PathIn("a.jpg"));

    RunRecord run;
    ASSERT_TRUE(ReadRunRecord(journal.Path(), run));
    // There are exactly three events, in order: a.jpg going to the Trash (not an archive), then
    // a.jpg written with its 3 bytes "new", then b.jpg.
    ASSERT_EQ(run.events.size(), 3u);
    EXPECT_EQ(run.events[0].kind, JournalEvent::Trashed);
    EXPECT_FALSE(run.events[0].archive);
    EXPECT_EQ(run.events[0].path, PathIn("a.jpg"));
    EXPECT_EQ(run.events[0].inTrash, inTrash);
    EXPECT_EQ(run.events[1].kind, JournalEvent::PhotoWritten);
    EXPECT_EQ(run.events[1].path, PathIn("a.jpg"));
    EXPECT_EQ(run.events[1].size, 3);
    EXPECT_EQ(run.events[2].path, PathIn("b.jpg"));
}

// A photo that fails its check never sends the existing file anywhere.
TEST_P(OverwriteToTrash, NothingGoesToTheTrashForAPhotoThatIsNotWritten)
{
    PlaceOldFile("old");
    // At LoadsAsImage the JPEG cut in half fails its check. It is never written, so nothing
    // displaces the old a.jpg.
    m_settings->SetValidationLevel(Validation::LoadsAsImage);
    CXArchiveFile record
        = Record(WriteArchive("set", { { "a.jpg", Truncated(MakePhotoData("jpeg"), 0.5) } }));
    EXPECT_FALSE(Extract(record));
    EXPECT_EQ(ReadFile(PathIn("a.jpg")), "old");
    EXPECT_EQ(Trashed(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OverwriteToTrash, ::testing::Values(ArchiveFormat::Zip, ArchiveFormat::Rar), FormatName);

} // namespace

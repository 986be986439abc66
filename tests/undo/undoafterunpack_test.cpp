// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures/imagebuilder.h"
#include "fixtures/zipbuilder.h"
#include "undotesthelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <utime.h>

namespace {

// exitCode stays -1 when the process did not exit normally.
struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built command-line program to its end without a timeout and collects its exit code and
// both output streams.
CliResult RunCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(PICTROVE_CLI_PATH), arguments);
    // Closing stdin right away means the program has no terminal input, so any prompt reading it
    // sees end of input.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    CliResult result;
    // A crash or kill is reported as -1, so it never passes as a real exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// What happens between the run and its undo.
using Meddling = std::function<void(const QDir& folder)>;

// One end-to-end undo scenario: extra settings for the run, changes made to the tree before and
// after the run, and the paths expected to differ once the undo has run.
struct UndoCase
{
    const char* name;
    QStringList settings; // --set values besides ExtractTo=1
    Meddling before; // the tree before the run, besides the archives
    Meddling after; // what changes after the run
    // Paths that differ from the tree before the run once undone; each one is
    // named in the undo's output unless marked unnamed.
    QStringList differences;
    QStringList unnamed;
};

// Its bytes differ from every photo in the archives, so restoring the wrong file shows up in the
// tree comparison.
const QByteArray kOld = "the user's own picture, not from any archive";

void Nothing(const QDir&)
{
}

// Relies on the journal ending with a photo line and then an "ended" line; it drops the end line
// and halves the photo line.
void CutJournalMidLine(const QDir&)
{
    // A run killed while writing: the end line is gone, the line before it cut.
    QFile file(NewestJournal());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // Splitting on '\n' leaves an empty piece after the final line break, which must go before the
    // "ended" line can be checked.
    lines.removeLast(); // after the last line break
    ASSERT_TRUE(lines.last().contains("\"ended\""));
    lines.removeLast();
    ASSERT_TRUE(lines.last().contains("\"photo\""));
    // Half a JSON line with no line break after it (join adds none) is what the journal reader
    // treats as a cut last line.
    lines.last().truncate(lines.last().size() / 2);
    WriteFile(file.fileName(), lines.join('\n'));
}

// An empty difference list means the undo must give back the exact tree from before the run.
// DeletedForGood lists both archives because archives deleted for good cannot come back. In the
// remaining cases the listed paths were changed after the run, or the Trash was emptied, and the
// undo must leave them as they are.
const UndoCase kCases[] = {
    { "TrashAfterAll", { "AfterExtraction=2", "WhenToDelete=1" }, Nothing, Nothing, {}, {} },
    { "TrashAfterEach", { "AfterExtraction=2", "WhenToDelete=0", "ConfirmDeleteArchive=0" }, Nothing, Nothing,
        {}, {} },
    { "DeletedForGood", { "AfterExtraction=1", "WhenToDelete=1" }, Nothing, Nothing, { "a.zip", "b.zip" },
        {} },
    { "OverwriteGivesTheOldFileBack", { "OverwritePhotos=1", "AfterExtraction=2" },
        [](const QDir& d) { WriteFile(d.filePath("p1.jpg"), kOld); }, Nothing, {}, {} },
    { "FoldersMadeAreRemovedFoldersThereStay", { "AfterExtraction=2" },
        [](const QDir& d) { WriteFile(d.filePath("Existing/mine.txt"), kOld); }, Nothing, {}, {} },
    { "EditedPhotoIsKept", { "AfterExtraction=2" }, Nothing,
        [](const QDir& d) { WriteFile(d.filePath("p1.jpg"), "edited"); }, { "p1.jpg" }, {} },
    { "PhotoEditedInPlaceWithSameSizeAndTimeIsKept", {}, Nothing,
        [](const QDir& d) {
            const QString path = d.filePath("p2.jpg");
            // The times are read before writing so they can be restored afterward.
            struct stat info = {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
            QByteArray bytes = ReadFile(path);
            // XOR with 0x55 changes one byte without changing the size.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
            WriteFile(path, bytes);
            const struct utimbuf times
            {
                info.st_atime, info.st_mtime
            };
            // Putting back the access and modification times leaves the content as the only
            // change, so only a content check can notice the edit.
            ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
        },
        { "p2.jpg" }, {} },
    { "PhotoReplacedByALinkIsLeftAlone", {}, Nothing,
        [](const QDir& d) {
            // The photo is replaced by a symbolic link pointing at a.zip.
            QFile::remove(d.filePath("p1.jpg"));
            QFile::link(d.filePath("a.zip"), d.filePath("p1.jpg"));
        },
        { "p1.jpg" }, {} },
    { "ArchiveRecreatedAtItsPathIsNotOverwritten", { "AfterExtraction=2" }, Nothing,
        [](const QDir& d) { WriteFile(d.filePath("a.zip"), "a new file of that name"); }, { "a.zip" }, {} },
    { "TrashEmptiedMeanwhile", { "AfterExtraction=2" }, Nothing,
        [](const QDir&) { QDir(TrashFilesFolder()).removeRecursively(); }, { "a.zip", "b.zip" }, {} },
    // The photo of the cut line was never recorded: it stays, unnamed, and
    // keeps its folders (which are named).
    { "KilledRunJournalCutMidLine", {}, Nothing, CutJournalMidLine, { "x", "x/y", "x/y/p4.jpg" },
        { "x/y/p4.jpg" } },
};

class UndoAfterUnpack : public ::testing::TestWithParam<UndoCase>
{
protected:
    // Clearing journals and Trash before and after each case keeps NewestJournal and the Trash
    // checks limited to this case's run.
    void SetUp() override { ClearJournalsAndTrash(); }
    void TearDown() override { ClearJournalsAndTrash(); }

    // a.zip holds two photos at the top and one under Existing/, and b.zip one photo under x/y,
    // folders the run has to create.
    void MakeArchives()
    {
        const QByteArray jpeg = MakePhotoData("jpeg");
        ZipBuilder a;
        a.File("p1.jpg", jpeg);
        a.File("p2.jpg", MakePhotoData("jpeg", 80, 60));
        a.File("Existing/p3.jpg", jpeg);
        ASSERT_TRUE(a.Write(m_dir.filePath("a.zip")));
        ZipBuilder b;
        b.File("x/y/p4.jpg", MakePhotoData("png", 40, 30));
        ASSERT_TRUE(b.Write(m_dir.filePath("b.zip")));
    }

    QTemporaryDir m_dir;
};

TEST_P(UndoAfterUnpack, GivesBackTheTreeBeforeTheRunExceptWhatItNames)
{
    const UndoCase& c = GetParam();
    const QDir folder(m_dir.path());
    MakeArchives();
    c.before(folder);
    // The snapshot is taken after the before-change, so it holds the archives and any of the
    // user's own files.
    const QMap<QString, QByteArray> before = TreeOf(m_dir.path());

    // --yes keeps the run from stopping to ask, because stdin is closed.
    QStringList unpack { "unpack", m_dir.path(), "--yes", "--set", "ExtractTo=1" };
    for (const QString& setting : c.settings)
        unpack << "--set" << setting;
    const CliResult run = RunCli(unpack);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    // The run must change the tree; otherwise the tree matching after the undo would prove
    // nothing.
    ASSERT_NE(TreeOf(m_dir.path()), before);
    c.after(folder);

    // The dry run goes first and must succeed; the test then checks that the real undo still does
    // its work.
    const CliResult plan = RunCli({ "undo", "--dry-run" });
    EXPECT_EQ(plan.exitCode, 0) << plan.err.toStdString();
    const CliResult undo = RunCli({ "undo", "--yes" });
    // The exit code must be 0 only when every difference is unnamed, for example when both lists
    // are empty; the cut-journal case has three differences and one unnamed, so it expects 1.
    EXPECT_EQ(undo.exitCode, c.differences.size() == c.unnamed.size() ? 0 : 1)
        << undo.out.toStdString() << undo.err.toStdString();

    EXPECT_EQ(TreeDifferences(before, TreeOf(m_dir.path())), c.differences) << undo.out.toStdString();
    for (const QString& path : c.differences) {
        if (!c.unnamed.contains(path)) {
            // Each named path must appear as its full path followed by ": " in the undo's output.
            EXPECT_TRUE(undo.out.contains(m_dir.filePath(path) + ": ")) << path.toStdString() << "\n"
                                                                        << undo.out.toStdString();
        }
    }
    // What came back left the Trash, with its record.
    if (!c.differences.contains("a.zip")) {
        EXPECT_EQ(QDir(TrashFilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // The Trash info folder is the sibling of the files folder, and the entries for restored
        // files must be gone from it too.
        EXPECT_EQ(QDir(TrashFilesFolder() + "/../info").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoAfterUnpack, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

// Each test here starts from a single archive holding one photo, with journals and Trash cleared.
class UndoCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearJournalsAndTrash();
        ZipBuilder zip;
        zip.File("p.jpg", MakePhotoData("jpeg"));
        ASSERT_TRUE(zip.Write(m_dir.filePath("a.zip")));
    }
    void TearDown() override { ClearJournalsAndTrash(); }

    QTemporaryDir m_dir;
};

// Without a terminal and without --yes, and with --dry-run, nothing changes.
TEST_F(UndoCommand, AsksFirstAndADryRunChangesNothing)
{
    // Without --yes and with no terminal, the unpack is still expected to succeed.
    ASSERT_EQ(RunCli({ "unpack", m_dir.path(), "--set", "ExtractTo=1" }).exitCode, 0);
    const QMap<QString, QByteArray> unpacked = TreeOf(m_dir.path());

    const CliResult plan = RunCli({ "undo", "--dry-run" });
    EXPECT_EQ(plan.exitCode, 0);
    EXPECT_TRUE(plan.out.contains("remove photo " + m_dir.filePath("p.jpg"))) << plan.out.toStdString();
    // An undo without --yes and with no terminal must refuse with exit code 1, say "nothing was
    // undone" and leave the tree as it is.
    const CliResult unasked = RunCli({ "undo" });
    EXPECT_EQ(unasked.exitCode, 1);
    EXPECT_TRUE(unasked.err.contains("nothing was undone")) << unasked.err.toStdString();
    EXPECT_EQ(TreeOf(m_dir.path()), unpacked);

    EXPECT_EQ(RunCli({ "undo", "--yes" }).exitCode, 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("p.jpg")));
    // The list shows the run's folder and its state, "completed, undone".
    const CliResult list = RunCli({ "undo", "--list" });
    EXPECT_TRUE(list.out.contains(m_dir.path())) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains("completed, undone")) << list.out.toStdString();
}

TEST_F(UndoCommand, NamesRunsByTheirJournalOnly)
{
    // Exit code 2 is expected both when no run is recorded and when a run name is not accepted.
    EXPECT_EQ(RunCli({ "undo", "--yes" }).exitCode, 2) << "no run recorded";
    ASSERT_EQ(RunCli({ "unpack", m_dir.path(), "--set", "ExtractTo=1" }).exitCode, 0);
    const QString name = QFileInfo(NewestJournal()).completeBaseName();
    // A relative path, the journal's full path and an unknown name are all refused; only the bare
    // journal name is accepted.
    for (const QString& bad : { QString("../runs/" + name), NewestJournal(), QString("no-such-run") })
        EXPECT_EQ(RunCli({ "undo", "--yes", bad }).exitCode, 2) << bad.toStdString();
    // None of the refused names undid anything.
    EXPECT_TRUE(QFile::exists(m_dir.filePath("p.jpg")));
    EXPECT_EQ(RunCli({ "undo", "--yes", name }).exitCode, 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("p.jpg")));
}

// What an earlier undo (or the user, from the Trash) put back counts as done.
TEST_F(UndoCommand, ASecondUndoFindsEverythingInPlace)
{
    const QMap<QString, QByteArray> before = TreeOf(m_dir.path());
    ASSERT_EQ(
        RunCli({ "unpack", m_dir.path(), "--yes", "--set", "ExtractTo=1", "--set", "AfterExtraction=2" })
            .exitCode,
        0);
    // With AfterExtraction=2 the archive is no longer at its path after the run.
    ASSERT_FALSE(QFile::exists(m_dir.filePath("a.zip")));
    EXPECT_EQ(RunCli({ "undo", "--yes" }).exitCode, 0);
    // The second undo finds everything already in place, reports "Nothing to undo." and exits with
    // 0.
    const CliResult again = RunCli({ "undo", "--yes" });
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains("Nothing to undo.")) << again.out.toStdString();
    EXPECT_EQ(TreeOf(m_dir.path()), before);
}

// A dry run writes no journal: there is nothing to undo.
TEST_F(UndoCommand, ADryRunLeavesNoJournal)
{
    ASSERT_EQ(RunCli({ "unpack", m_dir.path(), "--dry-run" }).exitCode, 0);
    // NewestJournal returns an empty string when there is no journal file.
    EXPECT_EQ(NewestJournal(), QString());
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/archivedisposal.h"

#include "catalogue/cxarchivelist.h"
#include "unpacktesthelpers.h"

#include "fixtures/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the extraction records when it has read the archive.
void MarkRead(CXArchiveFile& record)
{
    // The identity taken now is what removal later compares against. Any change a test makes to
    // the files after this call makes the archive be kept.
    record.SetReadIdentity(CurrentArchiveIdentity(record));
}

class DeletionAfterAllTest : public ::testing::Test
{
protected:
    // Writes the seven bytes "archive" under the temporary folder and returns the full path; a
    // failed open is not checked.
    QString Make(const QString& name)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("archive");
        return file.fileName();
    }

    // Catalogues the named archives and selects them in the order given.
    void Catalogue(const QStringList& names)
    {
        for (const QString& name : names)
            m_catalogue.Add(CXArchiveFile(Make(name)));
        // Every catalogued archive is marked read only after all are added.
        for (int index = 0; index < m_catalogue.Count(); ++index)
            MarkRead(*m_catalogue.At(index));
        // Find maps each name back to its catalogue index. The run place is the name's position in
        // names, and every archive goes into m_whole as extracted whole.
        for (const QString& name : names) {
            const int index = m_catalogue.Find(m_dir.filePath(name));
            m_selection.push_back({ index, int(m_selection.size()) });
            m_whole.insert(index);
        }
    }

    QTemporaryDir m_dir;
    CXArchiveList m_catalogue;
    CXSelection m_selection;
    std::set<int> m_whole;
};

TEST_F(DeletionAfterAllTest, QuestionNamesFourAndCountsTheOthers)
{
    Catalogue({ "g.zip", "f.zip", "e.zip", "d.zip", "c.zip", "b.zip", "a10.zip" });
    const DeletionAfterAll plan = PlanDeletionAfterAll(m_catalogue, m_selection, m_whole);
    const QString d = m_dir.path() + "/";
    // The question names the first four archives in run order (g, f, e, d) and counts the other
    // three, 7 in all.
    EXPECT_EQ(plan.question,
        "Are you sure you want to delete the following 4 Archives?\n\n" + d + "g.zip\n" + d + "f.zip\n" + d
            + "e.zip\n" + d + "d.zip\n\n..and 3 others (total of 7 archives).");
    // paths starts with a10.zip, last in run order, so paths do not follow the question's order.
    EXPECT_EQ(plan.paths.first(), d + "a10.zip");
    EXPECT_EQ(plan.paths.size(), 7);
}

TEST_F(DeletionAfterAllTest, OneArchiveAndNone)
{
    Catalogue({ "a.zip" });
    EXPECT_EQ(PlanDeletionAfterAll(m_catalogue, m_selection, m_whole).question,
        "Are you sure you want to delete the following 1 Archive?\n\n" + m_dir.filePath("a.zip") + "\n");
    // With no archive extracted whole there is nothing to ask, and the question is empty.
    EXPECT_TRUE(PlanDeletionAfterAll(m_catalogue, m_selection, {}).question.isEmpty());
}

// With the Trash chosen the questions say so, not "delete".
TEST_F(DeletionAfterAllTest, TheTrashIsNamedWhenArchivesGoThere)
{
    Catalogue({ "a.zip" });
    EXPECT_EQ(PlanDeletionAfterAll(m_catalogue, m_selection, m_whole, true).question,
        "Are you sure you want to move the following 1 Archive to the Trash?\n\n" + m_dir.filePath("a.zip")
            + "\n");
    // The two flags change the wording. With both true it names the Trash and adds the Cancel
    // hint. With both false it asks to delete and has no hint.
    EXPECT_EQ(DeleteArchiveQuestion("a.zip", true, true),
        "Are you sure you want to move the archive 'a.zip' to the Trash?\n\nClick 'Cancel' to abort the "
        "current "
        "operation.");
    EXPECT_EQ(DeleteArchiveQuestion("a.zip", false, false),
        "Are you sure you want to delete the archive 'a.zip'?.");
}

TEST_F(DeletionAfterAllTest, ListsOnlyArchivesExtractedWhole)
{
    Catalogue({ "a.zip", "b.zip", "c.zip", "d.zip" });
    // b.zip gets a result carrying only a name, path and sizes; the expected plan leaves b.zip
    // out.
    m_catalogue.At(1)->AppendResult(CXArchiveItem("1.jpg", "/x/1.jpg", 1, 2));
    m_whole.erase(2); // could not be opened: no results, but never offered
    // Written beside an existing file: safe on disk, not an error.
    CXArchiveItem beside("2.jpg", "/x/2.jpg", 1, 2);
    // d.zip's only result is saved but renamed; the plan still lists d.zip.
    beside.saved = 1;
    beside.writtenAs = "/x/2 (2).jpg";
    m_catalogue.At(3)->AppendResult(beside);
    const DeletionAfterAll plan = PlanDeletionAfterAll(m_catalogue, m_selection, m_whole);
    EXPECT_EQ(plan.paths, QStringList({ m_dir.filePath("a.zip"), m_dir.filePath("d.zip") }));
    // indexes are catalogue indexes, in step with paths.
    EXPECT_EQ(plan.indexes, std::vector<int>({ 0, 3 }));
}

TEST_F(DeletionAfterAllTest, OnlyArchivesReallyGoneLoseTheirRows)
{
    Catalogue({ "a.zip", "c.part1.rar", "b.zip" });
    // b.zip cannot be deleted: a folder with content stands at its path.
    QFile::remove(m_dir.filePath("b.zip"));
    // With a file no longer at b.zip, its recorded identity no longer matches what stands there,
    // so it is kept.
    QDir().mkpath(m_dir.filePath("b.zip/inner"));
    CXArchiveFile* set = m_catalogue.At(m_catalogue.Find(m_dir.filePath("c.part1.rar")));
    set->AppendVolume(Make("c.part2.rar"));
    // Marked again so that the recorded identity covers the volume appended after Catalogue marked
    // the set.
    MarkRead(*set);
    const DeletionAfterAll plan = PlanDeletionAfterAll(m_catalogue, m_selection, m_whole);
    // All three pass the plan; b.zip's trouble shows only when deletion is tried.
    ASSERT_EQ(plan.indexes.size(), 3u);

    RecordingObserver observer;
    EXPECT_EQ(DeleteAfterAll(m_catalogue, plan, false, &observer), 2);
    // The catalogue here is ordered by name: index 1 is b.zip, so the removals reported are a.zip
    // (0) and the c set (2).
    EXPECT_EQ(observer.Events(), QStringList({ "state 9", "remove 0", "remove 2" }));
    EXPECT_EQ(m_catalogue.At(1)->GetRemoved(), 0);
    EXPECT_EQ(m_catalogue.At(1)->GetArchiveMessage(),
        "Kept: b.zip changed during the run (it is no longer the file that was read).");
    EXPECT_EQ(set->GetRemoved(), 1);
    // Removing the set also removes its second volume.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("c.part2.rar")));
    // The folder standing at b.zip's path is left untouched.
    EXPECT_TRUE(QFile::exists(m_dir.filePath("b.zip")));
}

// A folder holding one archive (a single file or a set of volumes) as the
// extraction left it: read, with its identity recorded.
class RemovalTest : public ::testing::Test
{
public:
    // Each test starts with an empty Trash and leaves the data folder a folder.
    void SetUp() override
    {
        // A case below replaces the data folder with a file, so the Trash is emptied before and
        // after every test.
        EmptyTrash();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { EmptyTrash(); }
    static void EmptyTrash()
    {
        const QString dataFolder = qEnvironmentVariable("XDG_DATA_HOME");
        // A file left where the data folder belongs is removed before the Trash folder under it is
        // cleared.
        if (QFileInfo(dataFolder).isFile())
            QFile::remove(dataFolder);
        QDir(dataFolder + "/Trash").removeRecursively();
    }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes) const
    {
        ASSERT_TRUE(WriteAllBytes(PathOf(name), bytes));
    }

    // Each file's content is "bytes of " plus its own name, so later checks can tell which file
    // ended up where. The first name is the archive and the rest are its volumes, then the set is
    // marked read.
    CXArchiveFile ReadArchive(const QStringList& names) const
    {
        for (const QString& name : names)
            Write(name, "bytes of " + name.toUtf8());
        CXArchiveFile record(PathOf(names.first()));
        for (const QString& name : names.mid(1))
            record.AppendVolume(PathOf(name));
        MarkRead(record);
        return record;
    }

    // The files left in the folder, hidden ones too, with their contents.
    QMap<QString, QByteArray> Left() const
    {
        QMap<QString, QByteArray> left;
        for (const QFileInfo& file :
            QDir(m_dir.path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile content(file.filePath());
            content.open(QIODevice::ReadOnly);
            // A symbolic link is recorded as "a link", not as its target's bytes, so a link is
            // told apart from a real file.
            left.insert(file.fileName(), file.isSymLink() ? QByteArray("a link") : content.readAll());
        }
        return left;
    }

    static QString TrashFiles() { return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files"; }
    // Trashed lists the files in the Trash, and TrashInfos lists the entries in the info folder
    // beside it.
    static QStringList Trashed() { return QDir(TrashFiles()).entryList(QDir::Files | QDir::Hidden); }
    static QStringList TrashInfos()
    {
        return QDir(TrashFiles() + "/../info").entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir m_dir;
};

// What happens to a read archive between its extraction and its removal.
struct IdentityCase
{
    const char* name;
    // meanwhile runs between marking the archive read and removing it.
    std::function<void(RemovalTest&)> meanwhile;
    bool removed;
    const char* message; // the start of the kept archive's message
    QMap<QString, QByteArray> left; // by either way of removing
};

// Gives each parameter a readable name in test output.
void PrintTo(const IdentityCase& c, std::ostream* os)
{
    *os << c.name;
}

class RemovalByIdentity : public RemovalTest,
                          public ::testing::WithParamInterface<std::tuple<IdentityCase, bool>>
{
};

TEST_P(RemovalByIdentity, RemovesOnlyTheFileThatWasRead)
{
    const auto& [c, toTrash] = GetParam();
    CXArchiveFile record = ReadArchive({ "a.zip" });
    // other.zip is a bystander. It must survive each case, except where it is itself renamed over
    // a.zip.
    Write("other.zip", "another archive");
    c.meanwhile(*this);

    const ArchiveRemoval removal = RemoveArchive(record, toTrash);
    EXPECT_EQ(removal.removed, c.removed);
    // Only the first strlen(c.message) characters are compared, so the empty prefix of the
    // Unchanged case accepts any message.
    EXPECT_EQ(removal.message.left(qsizetype(strlen(c.message))), QLatin1String(c.message));
    EXPECT_EQ(Left(), c.left);
    // a.zip reaches the Trash only when trashing was asked for and the removal happened.
    EXPECT_EQ(Trashed(), toTrash && c.removed ? QStringList { "a.zip" } : QStringList {});
}

const QString kChanged = "Kept: a.zip changed during the run (it is no longer the file that was read).";

// Six cases, each run once deleting and once trashing, make twelve tests.
INSTANTIATE_TEST_SUITE_P(Cases, RemovalByIdentity,
    ::testing::Combine(
        ::testing::Values(
            IdentityCase { "Unchanged", [](RemovalTest&) {}, true, "", { { "other.zip", "another archive" } } },
            IdentityCase { "RenamedOver",
                [](RemovalTest& t) {
                    ASSERT_TRUE(QFile::remove(t.PathOf("a.zip")));
                    // A different file now stands at the same path with other bytes; a.zip is kept
                    // and other.zip's bytes survive under the name a.zip.
                    ASSERT_TRUE(QFile::rename(t.PathOf("other.zip"), t.PathOf("a.zip")));
                },
                false, "Kept: a.zip changed during the run", { { "a.zip", "another archive" } } },
            IdentityCase { "WrittenInPlace",
                [](RemovalTest& t) {
                    QFile file(t.PathOf("a.zip"));
                    ASSERT_TRUE(file.open(QIODevice::Append));
                    // Appending one byte in place is enough to keep the archive.
                    file.write("+");
                },
                false, "Kept: a.zip changed during the run",
                { { "a.zip", "bytes of a.zip+" }, { "other.zip", "another archive" } } },
            IdentityCase { "TimeChanged",
                [](RemovalTest& t) {
                    const struct timespec times[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
                    // The bytes stay the same and only the access and modification times change,
                    // yet the archive is kept.
                    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(t.PathOf("a.zip")).constData(), times, 0), 0);
                },
                false, "Kept: a.zip changed during the run",
                { { "a.zip", "bytes of a.zip" }, { "other.zip", "another archive" } } },
            IdentityCase { "Gone", [](RemovalTest& t) { ASSERT_TRUE(QFile::remove(t.PathOf("a.zip"))); }, false,
                "Kept: a.zip changed during the run", { { "other.zip", "another archive" } } },
            IdentityCase { "LinkPutInItsPlace",
                [](RemovalTest& t) {
                    ASSERT_TRUE(QFile::rename(t.PathOf("a.zip"), t.PathOf("target.zip")));
                    // The original is moved to target.zip and a link to it put at a.zip. The link
                    // is kept with its own message, and target.zip keeps its bytes.
                    ASSERT_EQ(symlink("target.zip", QFile::encodeName(t.PathOf("a.zip")).constData()), 0);
                },
                false, "Kept: the archive is a symbolic link",
                { { "a.zip", "a link" }, { "other.zip", "another archive" }, { "target.zip", "bytes of a.zip" } } }),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<IdentityCase, bool>>& info) {
        // Test names join the case name with ToTrash or Deleted.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "ToTrash" : "Deleted");
    });

TEST_F(RemovalTest, AnArchiveNeverReadIsKept)
{
    Write("a.zip", "never read");
    // The record was never marked read, so it has no identity to match and is kept.
    const ArchiveRemoval removal = RemoveArchive(CXArchiveFile(PathOf("a.zip")), false);
    EXPECT_FALSE(removal.removed);
    EXPECT_EQ(removal.message, "Kept: the archive was not read whole.");
    EXPECT_EQ(Left(), (QMap<QString, QByteArray> { { "a.zip", "never read" } }));
}

// A set of three volumes of which one cannot go: every volume stays, byte for
// byte, under its own name, and nothing is left in the Trash.
struct VolumeSetCase
{
    const char* name;
    bool toTrash;
    std::function<void(RemovalTest&)> meanwhile;
    const char* message;
    QMap<QString, QByteArray> extra; // files the case adds to the folder
};

void PrintTo(const VolumeSetCase& c, std::ostream* os)
{
    *os << c.name;
}

class VolumeSets : public RemovalTest, public ::testing::WithParamInterface<VolumeSetCase>
{
};

TEST_P(VolumeSets, GoAllOrNone)
{
    const VolumeSetCase& c = GetParam();
    CXArchiveFile record = ReadArchive({ "s.part1.rar", "s.part2.rar", "s.part3.rar" });
    // meanwhile alters or blocks one part of the three-volume set after it was read.
    c.meanwhile(*this);

    const ArchiveRemoval removal = RemoveArchive(record, c.toTrash);
    EXPECT_FALSE(removal.removed);
    EXPECT_EQ(removal.message, QLatin1String(c.message));
    // The expected folder is the case's extra files, plus each volume the case did not overwrite
    // with its original bytes.
    QMap<QString, QByteArray> expected = c.extra;
    for (const char* name : { "s.part1.rar", "s.part2.rar", "s.part3.rar" }) {
        if (!expected.contains(name))
            expected.insert(name, QByteArray("bytes of ") + name);
    }
    EXPECT_EQ(Left(), expected);
    EXPECT_EQ(Trashed(), QStringList());
    // No file and no info entry may remain in the Trash after the refusal.
    EXPECT_EQ(TrashInfos(), QStringList());
}

// The hidden staging name for the last volume includes this process's id. A file written under it
// beforehand blocks the staging, which gives the "File exists" message.
const QString kStaged = ".s.part3.rar.pictrove-" + QString::number(getpid()) + "-delete";

INSTANTIATE_TEST_SUITE_P(Cases, VolumeSets,
    ::testing::Values(VolumeSetCase { "LastVolumeCannotBeStaged", false,
                          [](RemovalTest& t) { t.Write(kStaged, "in the way"); },
                          "Kept: s.part3.rar cannot be deleted: File exists. No volume was removed.",
                          { { kStaged, "in the way" } } },
        VolumeSetCase { "LastVolumeReplacedBeforeDeleting", false,
            [](RemovalTest& t) { t.Write("s.part3.rar", "new third volume"); },
            "Kept: s.part3.rar changed during the run (it is no longer the file that was read). No volume "
            "was "
            "removed.",
            { { "s.part3.rar", "new third volume" } } },
        VolumeSetCase { "LastVolumeReplacedBeforeTrashing", true,
            [](RemovalTest& t) { t.Write("s.part3.rar", "new third volume"); },
            "Kept: s.part3.rar changed during the run (it is no longer the file that was read). No volume "
            "was "
            "removed.",
            { { "s.part3.rar", "new third volume" } } },
        VolumeSetCase { "TrashCannotBeMade", true,
            [](RemovalTest&) {
                const QString dataFolder = qEnvironmentVariable("XDG_DATA_HOME");
                QDir(dataFolder).removeRecursively();
                // A file where the data folder belongs means the Trash folder cannot be created;
                // the message names the first volume.
                ASSERT_TRUE(WriteAllBytes(dataFolder, "a file where the data folder belongs"));
            },
            "Kept: s.part1.rar cannot be moved to the Trash: The Trash folder cannot be made. No volume was "
            "removed.",
            {} }),
    [](const ::testing::TestParamInfo<VolumeSetCase>& info) { return std::string(info.param.name); });

TEST_F(RemovalTest, AWholeSetGoesToTheTrashTogether)
{
    const CXArchiveFile record = ReadArchive({ "s.part1.rar", "s.part2.rar" });
    // Both volumes are trashed together, leaving the folder empty and both names in the Trash.
    EXPECT_TRUE(RemoveArchive(record, true).removed);
    EXPECT_EQ(Left(), (QMap<QString, QByteArray> {}));
    EXPECT_EQ(Trashed(), QStringList({ "s.part1.rar", "s.part2.rar" }));
}
} // namespace

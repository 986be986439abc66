// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivedisposal.h"

#include "catalogue/cxarchivelist.h"
#include "unpacktesthelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DeletionAfterAllTest : public ::testing::Test
{
protected:
    // Writes a small file under the temporary folder and returns its full path.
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

// The question names the first four archives in selection order and counts the other three. The
// plan's paths are expected to start with a10.zip, so their order differs from the question's.
TEST_F(DeletionAfterAllTest, QuestionNamesFourAndCountsTheOthers)
{
    Catalogue({ "g.zip", "f.zip", "e.zip", "d.zip", "c.zip", "b.zip", "a10.zip" });
    const DeletionAfterAll plan = PlanDeletionAfterAll(m_catalogue, m_selection, m_whole);
    const QString d = m_dir.path() + "/";
    EXPECT_EQ(plan.question,
        "Are you sure you want to delete the following 4 Archives?\n\n" + d + "g.zip\n" + d + "f.zip\n" + d
            + "e.zip\n" + d + "d.zip\n\n..and 3 others (total of 7 archives).");
    EXPECT_EQ(plan.paths.first(), d + "a10.zip");
    EXPECT_EQ(plan.paths.size(), 7);
}

TEST_F(DeletionAfterAllTest, OneArchiveAndNone)
{
    Catalogue({ "a.zip" });
    EXPECT_EQ(PlanDeletionAfterAll(m_catalogue, m_selection, m_whole).question,
        "Are you sure you want to delete the following 1 Archive?\n\n" + m_dir.filePath("a.zip") + "\n");
    // With no archive extracted whole there is nothing to ask about, and the question is empty.
    EXPECT_TRUE(PlanDeletionAfterAll(m_catalogue, m_selection, {}).question.isEmpty());
}

TEST_F(DeletionAfterAllTest, ListsOnlyArchivesExtractedWhole)
{
    Catalogue({ "a.zip", "b.zip", "c.zip" });
    // An archive with a recorded result is left out even though it is marked whole, and one
    // missing from the whole set is left out as well; only a.zip remains.
    m_catalogue.GetAt(1)->AppendResult(CXArchiveItem("1.jpg", "/x/1.jpg", 1, 2));
    m_whole.erase(2); // could not be opened: no results, but never offered
    const DeletionAfterAll plan = PlanDeletionAfterAll(m_catalogue, m_selection, m_whole);
    EXPECT_EQ(plan.paths, QStringList({ m_dir.filePath("a.zip") }));
    EXPECT_EQ(plan.indexes, std::vector<int>({ 0 }));
}

// All three archives are planned, but b.zip cannot be removed. Two succeed, and only their rows
// get remove events. Index 1 is b.zip: GetAt(1) keeps GetRemoved at 0, while the two-volume set
// gets 1.
TEST_F(DeletionAfterAllTest, OnlyArchivesReallyGoneLoseTheirRows)
{
    Catalogue({ "a.zip", "c.part1.rar", "b.zip" });
    // b.zip cannot be deleted: a folder with content stands at its path.
    QFile::remove(m_dir.filePath("b.zip"));
    QDir().mkpath(m_dir.filePath("b.zip/inner"));
    CXArchiveFile* set = m_catalogue.GetAt(m_catalogue.Find(m_dir.filePath("c.part1.rar")));
    // The set's second volume must be deleted along with the first.
    set->AppendVolume(Make("c.part2.rar"));
    const DeletionAfterAll plan = PlanDeletionAfterAll(m_catalogue, m_selection, m_whole);
    ASSERT_EQ(plan.indexes.size(), 3u);

    RecordingObserver observer;
    EXPECT_EQ(DeleteAfterAll(m_catalogue, plan, false, &observer), 2);
    EXPECT_EQ(observer.Events(), QStringList({ "state 9", "remove 0", "remove 2" }));
    EXPECT_EQ(m_catalogue.GetAt(1)->GetRemoved(), 0);
    EXPECT_EQ(set->GetRemoved(), 1);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("c.part2.rar")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("b.zip")));
}

TEST(ArchiveDisposal, RemoveArchiveTakesEveryVolume)
{
    QTemporaryDir dir;
    for (const char* name : { "s.part1.rar", "s.part2.rar", "s.part3.rar" }) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
    }
    CXArchiveFile record(dir.filePath("s.part1.rar"));
    record.AppendVolume(dir.filePath("s.part2.rar"));
    record.AppendVolume(dir.filePath("s.part3.rar"));
    EXPECT_TRUE(RemoveArchive(record, false));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ArchiveDisposal, VolumeLeftBehindMeansNotGone)
{
    QTemporaryDir dir;
    QFile(dir.filePath("s.part1.rar")).open(QIODevice::WriteOnly);
    // A folder with content at the second volume's path blocks its removal, so the archive counts
    // as neither removed nor gone.
    QDir().mkpath(dir.filePath("s.part2.rar/inner"));
    CXArchiveFile record(dir.filePath("s.part1.rar"));
    record.AppendVolume(dir.filePath("s.part2.rar"));
    EXPECT_FALSE(RemoveArchive(record, false));
    EXPECT_FALSE(IsArchiveGone(record));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/runjournal.h"
#include "journal/runrecord.h"
#include "undotesthelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Four events are written and the file is read back before Ended is called, as after a crash, so
// each event must already be a complete line on disk.
TEST(RunJournal, EveryEventIsOneLineOnDiskAsSoonAsItHappens)
{
    QTemporaryDir folder;
    RunJournal journal;
    // The source is given with a "/./" step and later read back as "/photos/run", so Open is
    // expected to store the folder in cleaned form; the journal's file name must end in "Z.jsonl".
    ASSERT_TRUE(journal.Open("/photos/./run", { { "ExtractTo", 1 } }, folder.path()));
    EXPECT_TRUE(QFileInfo(journal.Path()).fileName().endsWith("Z.jsonl")) << journal.Path().toStdString();
    journal.FolderCreated("/photos/run/Holiday");
    journal.PhotoWritten("/photos/run/Holiday/a.jpg", 12, 0xcbf43926u, 1700000000, "/t/Trash/files/a.jpg");
    journal.Trashed(TrashedKind::Archive, "/photos/run/a.zip", "/t/Trash/files/a.zip");
    journal.ArchiveDeleted("/photos/run/b.zip");

    // Read before the run ends, as after a crash.
    const QList<QByteArray> lines = ReadFile(journal.Path()).split('\n');
    // The "started" line plus four events, each ending in '\n', split into six pieces with an
    // empty last one; a missing final line break would give five.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.last(), QByteArray());
    QStringList events;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        events << QJsonDocument::fromJson(lines[i]).object()["event"].toString();
    EXPECT_EQ(events, QStringList({ "started", "folder", "photo", "trashed", "deleted" }));
    const QJsonObject photo = QJsonDocument::fromJson(lines[2]).object();
    EXPECT_EQ(photo["crc"].toInteger(), 0xcbf43926LL);
    EXPECT_EQ(photo["replaced"].toString(), "/t/Trash/files/a.jpg");
    // The trashed line carries the matching trashinfo path: ".../Trash/files/a.zip" becomes
    // ".../Trash/info/a.zip.trashinfo".
    EXPECT_EQ(
        QJsonDocument::fromJson(lines[3]).object()["trashinfo"].toString(), "/t/Trash/info/a.zip.trashinfo");

    // The journal is read while it is still open; "started" is not counted among the events, hence
    // four, and with no "ended" line the result stays empty.
    RunRecord record;
    ASSERT_TRUE(ReadRunRecord(journal.Path(), record));
    EXPECT_EQ(record.sourceFolder, "/photos/run");
    EXPECT_EQ(record.result, QString());
    EXPECT_FALSE(record.cutShort);
    ASSERT_EQ(record.events.size(), 4u);
    // Index 1 is the photo because the folder event is events[0].
    EXPECT_EQ(record.events[1].crc, 0xcbf43926u);
    EXPECT_EQ(record.events[1].size, 12);
    EXPECT_TRUE(record.events[2].archive);

    journal.Ended("completed");
    ASSERT_TRUE(ReadRunRecord(journal.Path(), record));
    EXPECT_EQ(record.result, "completed");
}

// Of the five lines, "started" is the header, the folder line is the one event, "not json" and the
// photo without a CRC are the two unreadable lines, and the last line has no line break, which
// sets cutShort without counting it as unreadable.
TEST(RunJournal, ACutLastLineAndBadLinesAreLeftOutAndCounted)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("run.jsonl");
    WriteFile(path,
        "{\"event\":\"started\",\"source\":\"/p\"}\n"
        "{\"event\":\"folder\",\"path\":\"/p/a\"}\n"
        "not json\n"
        "{\"event\":\"photo\",\"path\":\"/p/a/x.jpg\",\"size\":3}\n" // no CRC
        "{\"event\":\"photo\",\"path\":\"/p/a/y.jpg\",\"si");
    RunRecord record;
    ASSERT_TRUE(ReadRunRecord(path, record));
    EXPECT_EQ(record.events.size(), 1u);
    EXPECT_EQ(record.unreadableLines, 2);
    EXPECT_TRUE(record.cutShort);

    // A file whose first line is not "started" is rejected as a whole.
    WriteFile(path, "{\"event\":\"folder\",\"path\":\"/p/a\"}\n");
    EXPECT_FALSE(ReadRunRecord(path, record)) << "a journal starts with the run's folder";
}

// Runs are listed newest first, also two that started in the same second.
TEST(RunJournal, RunsAreListedNewestFirst)
{
    QTemporaryDir folder;
    QStringList names;
    // Three journals are opened back to back, possibly within one second; prepending their names
    // gives the expected newest-first order.
    for (int i = 0; i < 3; ++i) {
        RunJournal journal;
        ASSERT_TRUE(journal.Open(QStringLiteral("/p%1").arg(i), {}, folder.path()));
        names.prepend(QFileInfo(journal.Path()).completeBaseName());
    }
    QStringList listed;
    for (const RunRecord& run : ListRunRecords(folder.path()))
        listed << run.name;
    EXPECT_EQ(listed, names);
    RunRecord newest;
    QString error;
    // An empty run name is expected to pick the newest run, here the one for "/p2".
    ASSERT_TRUE(FindRunRecord(folder.path(), QString(), newest, &error));
    EXPECT_EQ(newest.sourceFolder, "/p2");
}

// One journal is made every daysApart days, going back from now; kept is how many must survive
// pruning.
struct PruneCase
{
    const char* name;
    int journals; // the newest today
    int daysApart;
    int kept;
};

class Pruning : public ::testing::TestWithParam<PruneCase>
{
};

// 20 runs or 30 days, whichever keeps more.
TEST_P(Pruning, KeepsTwentyRunsOrThirtyDaysWhicheverIsMore)
{
    QTemporaryDir folder;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < GetParam().journals; ++i) {
        const int day = i * GetParam().daysApart;
        // Each file is named with the same timestamp format as real journals, and its modification
        // time is set one minute before that time.
        QFile file(folder.filePath(now.addDays(-day).toString("yyyy-MM-ddTHH-mm-ssZ") + ".jsonl"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setFileTime(now.addDays(-day).addSecs(-60), QFileDevice::FileModificationTime));
    }
    // A file that is not a .jsonl journal must survive pruning.
    WriteFile(folder.filePath("notes.txt"), "not a journal");
    PruneJournals(folder.path(), now);
    const QStringList left
        = QDir(folder.path()).entryList({ "*.jsonl" }, QDir::Files, QDir::Name | QDir::Reversed);
    EXPECT_EQ(left.size(), GetParam().kept);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_EQ(left.first(), now.toString("yyyy-MM-ddTHH-mm-ssZ") + ".jsonl");
    EXPECT_TRUE(QFile::exists(folder.filePath("notes.txt")));
}

// Few keeps all 5. Weekly for 26 weeks has only days 0, 7, 14, 21 and 28 within 30 days, so the
// 20-run rule keeps more, giving 20. Daily for 40 days keeps days 0 through 29, which is 30 and
// more than 20.
INSTANTIATE_TEST_SUITE_P(Cases, Pruning,
    ::testing::Values(PruneCase { "Few", 5, 1, 5 }, PruneCase { "WeeklyForHalfAYear", 26, 7, 20 },
        PruneCase { "DailyForMoreThanAMonth", 40, 1, 30 }),
    [](const ::testing::TestParamInfo<PruneCase>& info) { return std::string(info.param.name); });

} // namespace

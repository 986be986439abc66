// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/unpackrun.h"

#include "catalogue/cxarchivelist.h"
#include "runs/archivedisposal.h"
#include "settings/cxsettings.h"
#include "unpacktesthelpers.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Appended to a delete question for every archive except the last one in the selection.
const QString kCancelLine = "\n\nClick 'Cancel' to abort the current operation";

class UnpackRunTest : public ::testing::Test
{
protected:
    // Each test starts with all three archives deleted one by one after extraction, each deletion
    // asked first. Tests change the settings before MakeSetup, which reads them.
    UnpackRunTest()
        : m_settings(CXSettingsPaths::Default(), CXSettings::Access::ReadOnly)
    {
        m_settings.SetWhenToDelete(DeleteWhen::AfterEach);
        m_settings.SetAfterExtraction(AfterExtractionAction::Delete);
        m_settings.SetConfirmDeleteArchive(true);
        for (const char* name : { "a.zip", "b.zip", "c.zip" })
            AddArchive(name);
    }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // The file holds only a few bytes and is no real archive, since the scripted Extract never
    // opens it. Each call appends a selection entry pairing the new index with itself.
    int AddArchive(const QString& name)
    {
        QFile file(PathOf(name));
        file.open(QIODevice::WriteOnly);
        file.write("archive");
        file.close();
        CXArchiveFile record(PathOf(name));
        record.SetPhotos(2);
        const int index = m_catalogue.Add(record);
        m_selection.push_back({ index, index });
        return index;
    }

    UnpackRunSetup MakeSetup()
    {
        UnpackRunSetup setup;
        setup.catalogue = &m_catalogue;
        // The selection and options are read at this call, so tests change m_selection and
        // m_settings before calling it.
        setup.selection = m_selection;
        setup.options = UnpackOptionsFrom(m_settings);
        setup.sourceFolder = m_dir.path();
        setup.observer = &m_observer;
        setup.questions = &m_questions;
        setup.extract = [this](const ExtractionContext& context, CXArchiveFile& record,
                            const std::atomic<int>& running) { return Extract(context, record, running); };
        setup.ended = [this](bool completed) { m_observer.RunEnded(completed); };
        return setup;
    }

    // The scripted extraction: archives named in m_failing get one failed photo.
    bool Extract(const ExtractionContext& context, CXArchiveFile& record, const std::atomic<int>& running)
    {
        m_extracted.append(record.GetFileName());
        record.SetReadIdentity(CurrentArchiveIdentity(record));
        // The hook lets a test act in the middle of an extraction, with the run's context and
        // running flag.
        if (m_during)
            m_during(context, running);
        if (!m_failing.contains(record.GetFileName()))
            return true;
        // A failure is shown as one result item and an error count of 1, with false returned.
        CXArchiveItem item("1.jpg", record.GetFolder() + "1.jpg", 10, 20);
        record.AppendResult(item);
        record.SetErrorCount(1);
        return false;
    }

    void RunToEnd(UnpackRun& run)
    {
        // An ASSERT failure returns from this helper only, so a test must not rely on the run
        // having ended after it fails.
        ASSERT_TRUE(run.Start());
        run.WaitForEnd();
    }

    QTemporaryDir m_dir;
    CXSettings m_settings;
    CXArchiveList m_catalogue;
    CXSelection m_selection;
    RecordingObserver m_observer;
    ScriptedQuestions m_questions;
    QStringList m_extracted;
    QSet<QString> m_failing;
    std::function<void(const ExtractionContext&, const std::atomic<int>&)> m_during;
};

// The row events of a whole run over a, b and c, given the archives that went.
QStringList RowsOfWholeRun(const QSet<int>& gone)
{
    QStringList rows;
    for (int index = 0; index < 3; ++index) {
        rows << QString("visible %1").arg(index);
        if (gone.contains(index))
            rows << QString("remove %1").arg(index);
        rows << "step";
        if (!gone.contains(index))
            rows << QString("uncheck %1").arg(index);
    }
    return rows << "finished";
}

struct DisposalCase
{
    const char* name;
    AfterExtractionAction afterExtraction;
    DeleteWhen whenToDelete;
    bool confirm;
    std::deque<int> answers;
    QSet<QString> failing;
    // The number of delete questions expected to be asked, and the indices of the archives
    // expected to be gone.
    int questions;
    QSet<int> gone;
};

class DisposalAfterEach : public UnpackRunTest, public ::testing::WithParamInterface<DisposalCase>
{
};

TEST_P(DisposalAfterEach, DeletesOnlyWhatTheAnswersAndResultsAllow)
{
    const DisposalCase& c = GetParam();
    m_settings.SetAfterExtraction(c.afterExtraction);
    m_settings.SetWhenToDelete(c.whenToDelete);
    m_settings.SetConfirmDeleteArchive(c.confirm);
    m_questions.Script(c.answers);
    m_failing = c.failing;
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/";
    // The path ends in "..", so the whole Trash folder goes, and files from earlier cases cannot
    // count as trashed in this one.
    QDir(trash + "..").removeRecursively();
    UnpackRun run(MakeSetup());
    RunToEnd(run);

    EXPECT_EQ(m_observer.Rows(), RowsOfWholeRun(c.gone));
    EXPECT_EQ(m_questions.Questions().size(), c.questions);
    // In every case all three archives are processed and the run is not aborted, whatever the
    // answers.
    EXPECT_EQ(run.ProcessedCount(), 3);
    EXPECT_FALSE(run.IsAborted());
    for (int index = 0; index < 3; ++index) {
        const CXArchiveFile& record = *m_catalogue.At(index);
        const bool gone = c.gone.contains(index);
        EXPECT_EQ(QFile::exists(record.GetPath()), !gone) << record.GetFileName().toStdString();
        EXPECT_EQ(record.GetRemoved(), gone ? 1 : 0);
        // Qt may add a number to a name the Trash has held before.
        const bool trashed = !QDir(trash).entryList({ record.GetFileName() + "*" }).isEmpty();
        EXPECT_EQ(trashed, gone && c.afterExtraction == AfterExtractionAction::MoveToTrash);
    }
}

// A failing archive is never asked about, so with a and b failing only c's question is asked.
// Without confirmation no question is asked. With deletion left to the end, nothing goes during
// the run.
INSTANTIATE_TEST_SUITE_P(Cases, DisposalAfterEach,
    ::testing::Values(DisposalCase { "YesToAllToTrash", AfterExtractionAction::MoveToTrash,
                          DeleteWhen::AfterEach, true, { kDeleteYesToAll }, {}, 1, { 0, 1, 2 } },
        DisposalCase { "NoToAllKeepsEvery", AfterExtractionAction::Delete, DeleteWhen::AfterEach, true,
            { kDeleteNoToAll }, {}, 1, {} },
        DisposalCase { "EachAnswerCounts", AfterExtractionAction::Delete, DeleteWhen::AfterEach, true,
            { kDeleteYes, kDeleteNo, kDeleteYes }, {}, 3, { 0, 2 } },
        DisposalCase { "FailedArchiveNeverAskedNorDeleted", AfterExtractionAction::Delete,
            DeleteWhen::AfterEach, true, { kDeleteYesToAll }, { "a.zip", "b.zip" }, 1, { 2 } },
        DisposalCase { "FailedArchiveStaysAfterYesToAll", AfterExtractionAction::Delete,
            DeleteWhen::AfterEach, true, { kDeleteYesToAll }, { "b.zip" }, 1, { 0, 2 } },
        DisposalCase { "NoConfirmationDeletesAll", AfterExtractionAction::Delete, DeleteWhen::AfterEach,
            false, {}, {}, 0, { 0, 1, 2 } },
        DisposalCase {
            "DoNothing", AfterExtractionAction::DoNothing, DeleteWhen::AfterEach, true, {}, {}, 0, {} },
        DisposalCase { "AfterAllLeavesItToTheEnd", AfterExtractionAction::Delete, DeleteWhen::AfterAll, true,
            {}, {}, 0, {} },
        // Values outside the choices (set in code; loading refuses them) delete nothing.
        DisposalCase { "UnknownAfterExtractionKeepsAll", AfterExtractionAction(7), DeleteWhen::AfterEach,
            false, {}, {}, 0, {} },
        DisposalCase { "NegativeAfterExtractionKeepsAll", AfterExtractionAction(-1), DeleteWhen::AfterEach,
            false, {}, {}, 0, {} },
        DisposalCase { "UnknownWhenToDeleteKeepsAll", AfterExtractionAction::Delete, DeleteWhen(7), false, {},
            {}, 0, {} }),
    [](const ::testing::TestParamInfo<DisposalCase>& info) { return std::string(info.param.name); });

TEST_F(UnpackRunTest, QuestionOffersCancelExceptForTheLastArchive)
{
    m_questions.Script({ kDeleteYes, kDeleteNo, kDeleteNo });
    m_selection.clear();
    const int index = AddArchive("Tom & Jerry.zip");
    // Two entries are selected: the new archive first, then a.zip. Three answers are scripted, but
    // only two questions are expected.
    m_selection = { { index, 0 }, { 0, 1 } };
    UnpackRun run(MakeSetup());
    RunToEnd(run);
    const auto questions = m_questions.Questions();
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0].text,
        "Are you sure you want to delete the archive 'Tom & Jerry.zip'?" + kCancelLine + ".");
    EXPECT_TRUE(questions[0].moreToCome);
    EXPECT_EQ(questions[1].text, "Are you sure you want to delete the archive 'a.zip'?.");
    EXPECT_FALSE(questions[1].moreToCome);
}

TEST_F(UnpackRunTest, CancelKeepsTheArchiveAndAbortsWithoutFinishing)
{
    // Yes deletes a.zip. Cancel on b.zip keeps it and stops the run before c.zip is extracted,
    // with two archives processed.
    m_questions.Script({ kDeleteYes, kDeleteCancel });
    UnpackRun run(MakeSetup());
    RunToEnd(run);
    EXPECT_EQ(
        m_observer.Rows(), QStringList({ "visible 0", "remove 0", "step", "visible 1", "stop cancelled" }));
    EXPECT_TRUE(run.IsAborted());
    EXPECT_EQ(run.ProcessedCount(), 2);
    EXPECT_EQ(m_extracted, QStringList({ "a.zip", "b.zip" }));
    EXPECT_FALSE(QFile::exists(PathOf("a.zip")));
    EXPECT_TRUE(QFile::exists(PathOf("b.zip")));
    EXPECT_EQ(m_catalogue.At(1)->GetRemoved(), 0);
}

TEST_F(UnpackRunTest, TooLittleSpaceStopsBeforeTheArchive)
{
    m_settings.SetAfterExtraction(AfterExtractionAction::DoNothing);
    // The check before starting is turned off, yet the run still stops before b.zip, whose photo
    // bytes of 2^62 no disk can hold.
    m_settings.SetCheckDiskSpaceBeforeUnpacking(false);
    m_catalogue.At(1)->SetPhotoBytes(quint64(1) << 62);
    UnpackRun run(MakeSetup());
    RunToEnd(run);
    EXPECT_EQ(m_extracted, QStringList({ "a.zip" }));
    EXPECT_EQ(m_observer.Rows(), QStringList({ "visible 0", "step", "uncheck 0", "stop no space" }));
    EXPECT_TRUE(run.IsAborted());
    const QStringList notices = m_questions.Notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("There's not enough disk space available on Drive ("))
        << notices[0].toStdString();
}

TEST_F(UnpackRunTest, NoToAllChecksTheSpaceAgain)
{
    m_questions.Script({ kDeleteNoToAll });
    m_catalogue.At(0)->SetPhotoBytes(1);
    // a.zip needs 1 byte when the run starts and 2^62 bytes once it is being extracted, so only a
    // check made after that point can see the shortfall.
    m_during = [this](const ExtractionContext&, const std::atomic<int>&) {
        m_catalogue.At(0)->SetPhotoBytes(quint64(1) << 62);
    };
    UnpackRun run(MakeSetup());
    RunToEnd(run);
    // The expected rows stop for space right after a's row is shown, with no step and a.zip kept.
    EXPECT_EQ(m_observer.Rows(), QStringList({ "visible 0", "stop no space" }));
    EXPECT_TRUE(QFile::exists(PathOf("a.zip")));
}

TEST_F(UnpackRunTest, ExtractionErrorWaitsForTheNotice)
{
    m_settings.SetAfterExtraction(AfterExtractionAction::DoNothing);
    m_selection.resize(1);
    m_during = [](const ExtractionContext& context, const std::atomic<int>&) {
        // The notice is shown in the middle of the extraction. The run must wait for it and still
        // end as finished.
        context.notices->ShowError("Error: Not a zip archive");
    };
    UnpackRun run(MakeSetup());
    RunToEnd(run);
    EXPECT_EQ(m_questions.Notices(), QStringList({ "Error: Not a zip archive" }));
    EXPECT_EQ(m_observer.Rows().last(), "finished");
}

TEST_F(UnpackRunTest, StatusShowsEachArchiveAndTheCurrentArchiveEmptiesAtTheEnd)
{
    m_settings.SetAfterExtraction(AfterExtractionAction::DoNothing);
    m_selection.resize(1);
    UnpackRun run(MakeSetup());
    RunToEnd(run);
    const QStringList events = m_observer.Events();
    // The numbers are the state values the run reports, checked as they stand. The path of the
    // archive is shown before its row becomes visible.
    EXPECT_EQ(events.mid(0, 3), QStringList({ "state 4", "text 0 " + PathOf("a.zip"), "visible 0" }));
    EXPECT_EQ(run.CurrentArchive(), "");
}

TEST_F(UnpackRunTest, StopWhilePausedEndsWithoutHangingAndKeepsTheArchive)
{
    m_settings.SetConfirmDeleteArchive(false);
    Signal inside;
    Signal goOn;
    std::atomic<bool> passed { true };
    // Holds the worker inside the first extraction, then passes the gate, which holds while the
    // run is paused. Stop is expected to make Pass return false.
    m_during = [&](const ExtractionContext& context, const std::atomic<int>& running) {
        inside.Raise();
        goOn.Wait();
        passed = context.gate->Pass(running);
    };
    UnpackRun run(MakeSetup());
    ASSERT_TRUE(run.Start());
    inside.Wait();
    run.Pause();
    goOn.Raise();
    m_observer.WaitFor("state 6");
    EXPECT_TRUE(run.IsPaused());
    run.Stop();

    EXPECT_FALSE(run.IsWorking());
    EXPECT_FALSE(passed);
    const QStringList events = m_observer.Events();
    // "state 5" must be reported before "state 6", which the test waits for before it stops the
    // run.
    EXPECT_LT(events.indexOf("state 5"), events.indexOf("state 6"));
    EXPECT_EQ(m_observer.Rows(), QStringList({ "visible 0" }));
    EXPECT_EQ(run.ProcessedCount(), 1);
    // Without confirmation the archive would be deleted after a full extraction, but the stopped
    // run keeps it.
    EXPECT_TRUE(QFile::exists(PathOf("a.zip")));
}

TEST_F(UnpackRunTest, ResumeShowsTheArchiveAgainAndFinishes)
{
    m_settings.SetAfterExtraction(AfterExtractionAction::DoNothing);
    Signal inside;
    Signal goOn;
    m_during = [&](const ExtractionContext& context, const std::atomic<int>& running) {
        // Only the first extraction is held; the later ones run straight through.
        if (m_extracted.size() > 1)
            return;
        inside.Raise();
        goOn.Wait();
        context.gate->Pass(running);
    };
    UnpackRun run(MakeSetup());
    ASSERT_TRUE(run.Start());
    inside.Wait();
    run.Pause();
    goOn.Raise();
    m_observer.WaitFor("state 6");
    // The Stop command's question answered No: a paused run stays paused.
    run.HoldForQuestion();
    run.ReleaseFromQuestion();
    EXPECT_TRUE(run.IsPaused());
    run.Resume();
    run.WaitForEnd();
    const QStringList events = m_observer.Events();
    const int paused = events.indexOf("state 6");
    // After resuming, the main text is cleared, then set again to the current archive.
    EXPECT_EQ(events.mid(paused + 1, 3), QStringList({ "text 0 ", "state 4", "text 0 " + PathOf("a.zip") }));
    EXPECT_EQ(m_observer.Rows().last(), "finished");
    EXPECT_EQ(m_extracted.size(), 3);
}

TEST_F(UnpackRunTest, StopCancelsAnOpenQuestionAndKeepsTheArchive)
{
    UnpackRun run(MakeSetup());
    ASSERT_TRUE(run.Start());
    // With confirmation on, the delete question for a.zip opens after its extraction. Stop is
    // called while it is still unanswered.
    const EngineQueryPtr question = m_questions.WaitForOpenQuery();
    run.Stop();
    EXPECT_TRUE(question->IsCancelled());
    EXPECT_EQ(m_observer.Rows(), QStringList({ "visible 0", "step" }));
    // Stopping during the question cancels it without marking the run aborted, and a.zip is kept.
    EXPECT_FALSE(run.IsAborted());
    EXPECT_TRUE(QFile::exists(PathOf("a.zip")));
    EXPECT_EQ(m_extracted, QStringList({ "a.zip" }));
}

TEST_F(UnpackRunTest, StopCancelsAnOpenNotice)
{
    m_questions.LeaveNoticesOpen();
    m_during
        = [](const ExtractionContext& context, const std::atomic<int>&) { context.notices->ShowError("x"); };
    UnpackRun run(MakeSetup());
    ASSERT_TRUE(run.Start());
    const EngineQueryPtr notice = m_questions.WaitForOpenQuery();
    run.Stop();
    EXPECT_TRUE(notice->IsCancelled());
    EXPECT_EQ(m_extracted, QStringList({ "a.zip" }));
    // The notice stays unanswered until Stop cancels it, so the run never reports finished.
    EXPECT_FALSE(m_observer.Rows().contains("finished"));
}

TEST_F(UnpackRunTest, ExtractedWholeListsOnlyArchivesThatSucceeded)
{
    m_settings.SetAfterExtraction(AfterExtractionAction::DoNothing);
    m_failing = { "b.zip" };
    UnpackRun run(MakeSetup());
    RunToEnd(run);
    // b.zip failed, so only indices 0 and 2 were extracted whole.
    EXPECT_EQ(run.ExtractedWhole(), std::set<int>({ 0, 2 }));
}

TEST(UnpackStart, PhotoExtensionsAndSpaceCheckBeforeGo)
{
    CXSettings settings(CXSettingsPaths::Default(), CXSettings::Access::ReadOnly);
    settings.SetImageFilters("*.JPG;*.png;");
    settings.SetOtherTypes("*.TXT; ");
    // Patterns become lower-case extensions without the "*", and the blank entry after the last ";
    // " is dropped.
    EXPECT_EQ(UnpackPhotoExtensions(settings), ".jpg;.png;.txt;");

    struct Case
    {
        bool check;
        int after;
        int when;
        bool expected;
    };
    // The result does not follow the check setting alone: with the check off, the third case still
    // requires it, and with it on, the fourth and fifth cases drop it.
    for (const Case& c : { Case { true, 0, 0, true }, Case { false, 0, 0, false }, Case { false, 1, 1, true },
             Case { true, 1, 0, false }, Case { true, 2, 1, false } }) {
        settings.SetCheckDiskSpaceBeforeUnpacking(c.check);
        settings.SetAfterExtraction(AfterExtractionAction(c.after));
        settings.SetWhenToDelete(DeleteWhen(c.when));
        EXPECT_EQ(ChecksSpaceBeforeUnpack(UnpackOptionsFrom(settings)), c.expected)
            << c.check << c.after << c.when;
    }
}

} // namespace

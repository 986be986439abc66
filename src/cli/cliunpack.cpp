// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliunpack.h"

#include "cli/cliprogress.h"
#include "cli/cliquestions.h"
#include "cli/cliscan.h"
#include "cli/interrupt.h"
#include "cli/unpackoutput.h"
#include "platform/fileops.h"
#include "reports/reportformat.h"
#include "reports/textfileerror.h"
#include "reports/unpackreport.h"
#include "runs/unpacksession.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fnmatch.h>
#include <unistd.h>

namespace {

void PrintError(const QString& message)
{
    std::fprintf(stderr, "pictrove-cli: %s\n", message.toLocal8Bit().constData());
}

// Flushes after each write so the summary is out before any later error text on stderr.
void PrintOut(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Same choice as the undo command: --yes, else a terminal on stdin, else AlwaysNo.
CliAnswerMode AnswerMode(const CliArguments& arguments)
{
    if (arguments.yes)
        return CliAnswerMode::AlwaysYes;
    return isatty(STDIN_FILENO) ? CliAnswerMode::Terminal : CliAnswerMode::AlwaysNo;
}

// Each matching catalogue index is paired with its position among the matches. For example,
// matches at indices 3 and 7 give {3, 0} and {7, 1}.
CXSelection SelectArchives(const CXArchiveList& catalogue, const QStringList& globs)
{
    CXSelection selection;
    for (int index = 0; index < catalogue.Count(); ++index) {
        if (MatchesOnlyGlobs(catalogue.At(index)->GetPath(), globs))
            selection.push_back({ index, int(selection.size()) });
    }
    return selection;
}

} // namespace

CliUnpackObserver::CliUnpackObserver(CliProgress& progress)
    : m_progress(progress)
{
}

void CliUnpackObserver::StatusText(int which, const QString& text)
{
    m_progress.StatusText(which, text);
}

void CliUnpackObserver::StatusState(int state)
{
    m_progress.StatusState(state);
}

// The row the worker is on becomes the key under which later Planned photos are filed.
void CliUnpackObserver::EnsureRowVisible(int index)
{
    std::lock_guard lock(m_lock);
    m_current = index;
}

void CliUnpackObserver::TaskbarStep()
{
    m_progress.CountArchive();
}

// Only the latest reason is kept; RunUnpackCommand reads it after the worker ends to tell a cancel
// from other stops.
void CliUnpackObserver::StopRequested(UnpackStopReason reason)
{
    std::lock_guard lock(m_lock);
    m_stopReason = reason;
}

void CliUnpackObserver::Planned(const PlannedPhoto& photo)
{
    std::lock_guard lock(m_lock);
    // Photos reported before any EnsureRowVisible are filed under -1, the starting value of
    // m_current.
    m_planned[m_current].append(photo);
}

QList<PlannedPhoto> CliUnpackObserver::PlannedFor(int index) const
{
    std::lock_guard lock(m_lock);
    // value() returns an empty list for an index with no planned photos.
    return m_planned.value(index);
}

std::optional<UnpackStopReason> CliUnpackObserver::StopReason() const
{
    std::lock_guard lock(m_lock);
    return m_stopReason;
}

// The full path and the bare file name are both tried. For example, "b*.zip" matches "/a/b1.zip"
// only through the name. Both sides are encoded with QFile::encodeName, so they compare as the
// same bytes.
bool MatchesOnlyGlobs(const QString& path, const QStringList& globs)
{
    if (globs.isEmpty())
        return true;
    const QByteArray full = QFile::encodeName(path);
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    for (const QString& glob : globs) {
        const QByteArray pattern = QFile::encodeName(glob);
        if (fnmatch(pattern.constData(), full.constData(), 0) == 0
            || fnmatch(pattern.constData(), name.constData(), 0) == 0)
            return true;
    }
    return false;
}

// Any scan status other than kExitOk (usage, report or interrupt) is returned before unpacking
// starts.
int RunUnpackCommand(const CliArguments& arguments)
{
    CliScan scan(arguments);
    const int scanStatus = scan.Run();
    if (scanStatus != kExitOk)
        return scanStatus;

    const CliAnswerMode mode = AnswerMode(arguments);
    CliQuestions questions(mode, STDIN_FILENO, stderr);
    CliUnpackObserver observer(scan.Progress());
    UnpackSessionSetup setup;
    setup.catalogue = &scan.Catalogue();
    setup.selection = SelectArchives(scan.Catalogue(), arguments.onlyGlobs);
    setup.options = UnpackOptionsFrom(scan.Settings());
    // Without a terminal and without --yes nothing may be deleted, even when
    // the settings delete without asking.
    if (mode == CliAnswerMode::AlwaysNo)
        setup.options.confirmDeleteArchive = true;
    setup.sourceFolder = scan.SourceFolder();
    setup.observer = &observer;
    setup.questions = &questions;
    setup.dryRun = arguments.dryRun;
    setup.planned = [&observer](const PlannedPhoto& photo) { observer.Planned(photo); };
    UnpackSession session(std::move(setup));
    // Checked before Start, so a shortfall in free space fails the command before any photo is
    // written.
    if (const std::optional<SpaceShortfall> shortfall = session.FindShortfall()) {
        PrintError(FreeSpaceMessage(shortfall->mountPoint, shortfall->required, shortfall->available));
        return kExitPhotoFailed;
    }

    // The worker's end, or Ctrl-C, ends the wait.
    QEventLoop loop;
    InterruptNotifier interrupts;
    QObject::connect(&session, &UnpackSession::finished, &loop, &QEventLoop::quit);
    QObject::connect(&interrupts, &InterruptNotifier::interrupted, &loop, [&session] { session.Stop(); });
    session.Start();
    loop.exec();
    // The loop quits on finished, or after Ctrl-C calls Stop. WaitForEnd then waits for the
    // worker, so the code below never races it.
    session.WaitForEnd();
    scan.Progress().Finish();

    // The deletion after all archives is skipped on Ctrl-C or a cancel, so a stopped run deletes
    // nothing.
    const bool cancelled = WasInterrupted() || observer.StopReason() == UnpackStopReason::Cancelled;
    if (!cancelled) {
        const DeletionAfterAll plan = session.PlanDeletionAfterAll();
        // In AlwaysNo mode confirmDeleteArchive was forced on above, so ConfirmDeletion answers
        // no. On a terminal with the option off, it answers yes without asking.
        if (!plan.paths.isEmpty()
            && questions.ConfirmDeletion(
                plan.question, session.Options().confirmDeleteArchive, &WasInterrupted))
            session.DeleteAfterAll(plan, &observer);
    }

    UnpackOutcome outcome;
    outcome.catalogue = &scan.Catalogue();
    outcome.selection = session.Selection();
    outcome.processed = session.ProcessedCount();
    outcome.extractedWhole = session.ExtractedWhole();
    outcome.dryRun = arguments.dryRun;
    // The lambda captures observer by reference, so outcome must not be used after this function
    // returns.
    outcome.planned = [&observer](int index) { return observer.PlannedFor(index); };
    outcome.elapsed = FormatElapsed(session.Started().secsTo(session.Finished()));
    outcome.scan = &scan.Scan();

    bool reportWritten = true;
    if (!arguments.reportFile.isEmpty()) {
        reportWritten = WriteUnpackReport(arguments.reportFile, session.Report(outcome.elapsed));
        if (!reportWritten)
            PrintError(ReportNotWritten(arguments.reportFile, TextFileLastError()));
    }
    PrintOut(arguments.json ? UnpackJson(outcome) : UnpackText(outcome));
    // Only a real run is warned about; a dry run writes nothing to undo.
    if (!arguments.dryRun && session.Journal().Failed())
        PrintError(QStringLiteral("the run's journal could not be written in full: undo cannot take back "
                                  "what it does not name"));

    // Precedence: interrupt gives 130, then report failure gives 1, then success only when every
    // archive was extracted with no archive message. CheckOutputWritten can still turn 0 into 1.
    if (cancelled)
        return kExitInterrupted;
    if (!reportWritten)
        return CheckOutputWritten(kExitReportFailed);
    return CheckOutputWritten(
        outcome.AllExtracted() && !outcome.AnyArchiveMessage() ? kExitOk : kExitPhotoFailed);
}

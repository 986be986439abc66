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
#include "runs/archivedisposal.h"
#include "runs/photospace.h"
#include "runs/unpackrun.h"
#include "util/messagepump.h"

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

void PrintOut(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

CliAnswerMode AnswerMode(const CliArguments& arguments)
{
    if (arguments.yes)
        return CliAnswerMode::AlwaysYes;
    return isatty(STDIN_FILENO) ? CliAnswerMode::Terminal : CliAnswerMode::AlwaysNo;
}

CXSelection SelectArchives(const CXArchiveList& catalogue, const QStringList& globs)
{
    CXSelection selection;
    for (int index = 0; index < catalogue.GetCount(); ++index) {
        if (MatchesOnlyGlobs(catalogue.GetAt(index)->GetPath(), globs))
            selection.push_back({ index, int(selection.size()) });
    }
    return selection;
}

// Go's check of the space all selected photos need on each file system they
// go to, when the settings ask for it.
bool HasSpaceForAll(
    const UnpackOptions& options, const CXArchiveList& catalogue, const CXSelection& selection)
{
    if (!ChecksSpaceBeforeUnpack(options))
        return true;
    const std::optional<SpaceShortfall> shortfall
        = FindSpaceShortfall(options.extraction, catalogue, selection);
    if (shortfall)
        ShowFreeSpaceMessage(shortfall->mountPoint, shortfall->required, shortfall->available);
    return !shortfall;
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

void CliUnpackObserver::EnsureRowVisible(int index)
{
    std::lock_guard lock(m_lock);
    m_current = index;
}

void CliUnpackObserver::TaskbarStep()
{
    m_progress.CountArchive();
}

void CliUnpackObserver::StopRequested(UnpackStopReason reason)
{
    std::lock_guard lock(m_lock);
    m_stopReason = reason;
}

void CliUnpackObserver::Planned(const QString& entryName, const QString& destination)
{
    std::lock_guard lock(m_lock);
    m_planned[m_current].append({ entryName, destination });
}

QList<QPair<QString, QString>> CliUnpackObserver::PlannedFor(int index) const
{
    std::lock_guard lock(m_lock);
    return m_planned.value(index);
}

std::optional<UnpackStopReason> CliUnpackObserver::StopReason() const
{
    std::lock_guard lock(m_lock);
    return m_stopReason;
}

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

int RunUnpackCommand(const CliArguments& arguments)
{
    SetFreeSpaceMessageHandler([](const QString&, const QString& message) { PrintError(message); });
    CliScan scan(arguments);
    const int scanStatus = scan.Run();
    if (scanStatus != kExitOk)
        return scanStatus;

    const CXSettings& settings = scan.Settings();
    CXArchiveList& catalogue = scan.Catalogue();
    const CXSelection selection = SelectArchives(catalogue, arguments.onlyGlobs);
    catalogue.SetPhotoExtensions(UnpackPhotoExtensions(settings));
    catalogue.ClearResults();
    UnpackOptions options = UnpackOptionsFrom(settings);
    if (!arguments.dryRun && !HasSpaceForAll(options, catalogue, selection))
        return kExitPhotoFailed;

    const CliAnswerMode mode = AnswerMode(arguments);
    // Without a terminal and without --yes nothing may be deleted, even when
    // the settings delete without asking.
    if (mode == CliAnswerMode::AlwaysNo)
        options.confirmDeleteArchive = true;
    CliQuestions questions(mode, STDIN_FILENO, stderr);
    CliUnpackObserver observer(scan.Progress());

    UnpackRunSetup setup;
    setup.catalogue = &catalogue;
    setup.selection = selection;
    setup.options = options;
    setup.sourceFolder = scan.SourceFolder();
    setup.observer = &observer;
    setup.questions = &questions;
    setup.dryRun = arguments.dryRun;
    setup.planned = [&observer](const QString& entry, const QString& destination) {
        observer.Planned(entry, destination);
    };

    const QDateTime started = QDateTime::currentDateTime();
    UnpackRun run(setup);
    run.Start();
    while (run.IsWorking()) {
        if (WasInterrupted())
            run.Stop();
        WaitWithMessages(10);
    }
    run.WaitForEnd();
    const QDateTime finished = QDateTime::currentDateTime();
    scan.Progress().Finish();

    const bool cancelled = WasInterrupted() || observer.StopReason() == UnpackStopReason::Cancelled;
    const std::set<int> extractedWhole = run.ExtractedWhole();
    if (!cancelled && !run.IsAborted() && !arguments.dryRun && DeletesAfterAll(options)) {
        const DeletionAfterAll plan = PlanDeletionAfterAll(catalogue, selection, extractedWhole);
        if (!plan.paths.isEmpty()
            && questions.ConfirmDeletion(plan.question, options.confirmDeleteArchive, &WasInterrupted))
            DeleteAfterAll(catalogue, plan, RemovesToTrash(options), &observer);
    }

    UnpackOutcome outcome;
    outcome.catalogue = &catalogue;
    outcome.selection = selection;
    outcome.processed = run.ProcessedCount();
    outcome.extractedWhole = extractedWhole;
    outcome.dryRun = arguments.dryRun;
    outcome.planned = [&observer](int index) { return observer.PlannedFor(index); };
    outcome.elapsed = FormatElapsed(started.secsTo(finished));
    outcome.scan = &scan.Scan();

    bool reportWritten = true;
    if (!arguments.reportFile.isEmpty()) {
        UnpackReportData report = CollectUnpackReport(catalogue, selection);
        report.scanPath = scan.SourceFolder();
        report.started = started;
        report.finished = finished;
        report.elapsed = outcome.elapsed;
        report.validation = ValidationLevelText(options.extraction.validation);
        report.archivesProcessed = outcome.processed;
        reportWritten = WriteUnpackReport(arguments.reportFile, report);
        if (!reportWritten)
            PrintError(ReportNotWritten(arguments.reportFile, TextFileLastError()));
    }
    PrintOut(arguments.json ? UnpackJson(outcome) : UnpackText(outcome));

    if (cancelled)
        return kExitInterrupted;
    if (!reportWritten)
        return kExitReportFailed;
    return outcome.AllExtracted() && !outcome.AnyArchiveMessage() ? kExitOk : kExitPhotoFailed;
}

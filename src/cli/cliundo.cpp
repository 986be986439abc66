// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliundo.h"

#include "cli/cliarguments.h"
#include "cli/cliquestions.h"
#include "cli/cliscan.h"
#include "cli/cliunpack.h"
#include "cli/interrupt.h"
#include "journal/runjournal.h"
#include "undo/runundo.h"
#include "util/textformat.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Flushing here keeps stdout text ahead of the confirmation prompt, which goes to stderr.
void PrintOut(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

QString StartedText(const RunRecord& run)
{
    // A run record with no valid start time prints "unknown time" rather than an empty field.
    return run.started.isValid() ? run.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                 : QStringLiteral("unknown time");
}

QString ResultText(const RunRecord& run)
{
    // An empty result means the journal never recorded an end, which is reported as a killed run.
    // For an undone run with result "X", the text becomes "X, undone".
    QString text = run.result.isEmpty() ? QStringLiteral("did not end (killed)") : run.result;
    if (run.undone)
        text += QStringLiteral(", undone");
    return text;
}

// Prints two lines per recorded run: first name, start and source folder, then the photo, folder,
// trashed and deleted counts with the result. Returns kExitOk even when no run exists.
int ListRuns()
{
    const std::vector<RunRecord> runs = ListRunRecords(JournalFolder());
    if (runs.empty()) {
        PrintOut(QStringLiteral("No run has been recorded.\n"));
        return kExitOk;
    }
    QString text;
    for (const RunRecord& run : runs) {
        const int trashed = run.Count(JournalEvent::Trashed);
        text += QStringLiteral("%1  %2  %3\n    %4, %5, %6 trashed, %7 deleted (%8)\n")
                    .arg(run.name, StartedText(run), run.sourceFolder,
                        FormatCountWithNoun(
                            run.Count(JournalEvent::PhotoWritten), QStringLiteral("photo"), false),
                        FormatCountWithNoun(
                            run.Count(JournalEvent::FolderCreated), QStringLiteral("folder"), false),
                        FormatCount(trashed), FormatCount(run.Count(JournalEvent::Deleted)), ResultText(run));
    }
    PrintOut(text);
    return kExitOk;
}

// Gives the verb for each step in the dry-run listing; None and any value not listed fall through
// to "cannot undo".
QString ActionText(const UndoStep& step)
{
    switch (step.action) {
    case UndoStep::RemovePhoto:
        return QStringLiteral("remove photo");
    case UndoStep::RemoveFolder:
        return QStringLiteral("remove folder");
    case UndoStep::RestoreArchive:
        return QStringLiteral("restore archive");
    case UndoStep::RestoreReplaced:
        return QStringLiteral("restore replaced file");
    case UndoStep::None:
        break;
    }
    return QStringLiteral("cannot undo");
}

// Every step of a plan, one a line.
QString PlanText(const UndoOutcome& plan)
{
    QString text;
    // Steps whose result is neither Done nor Kept are left out of the listing.
    for (const UndoStep& step : plan.steps) {
        if (step.result == UndoStep::Done)
            text += QStringLiteral("  %1 %2\n").arg(ActionText(step), step.path);
        else if (step.result == UndoStep::Kept)
            text += QStringLiteral("  keep %1: %2\n").arg(step.path, step.reason);
    }
    return text;
}

QString NotUndoneText(const UndoOutcome& outcome)
{
    const QStringList lines = outcome.NotUndone();
    // Empty when everything can be undone, so no "Not undone:" heading appears; otherwise each
    // item goes on its own line, indented by two spaces.
    return lines.isEmpty() ? QString()
                           : QStringLiteral("Not undone:\n  ") + lines.join(QStringLiteral("\n  ")) + u'\n';
}

// A plan in which no step is Done has nothing to carry out.
bool AnythingToDo(const UndoOutcome& plan)
{
    return std::any_of(plan.steps.begin(), plan.steps.end(),
        [](const UndoStep& step) { return step.result == UndoStep::Done; });
}

} // namespace

// Finds the run, prints a header and the plan from UndoRun(run, true), stops there for --dry-run,
// asks for confirmation, then calls UndoRun(run, false) and notes the undo in the journal.
int RunUndoCommand(const CliArguments& arguments)
{
    if (arguments.list)
        return ListRuns();
    // Installed before any wait for input, so Ctrl-C during the confirmation ends that wait.
    InstallInterruptHandler();
    RunRecord run;
    QString error;
    if (!FindRunRecord(JournalFolder(), arguments.run, run, &error)) {
        std::fprintf(stderr, "pictrove-cli: %s\n", error.toLocal8Bit().constData());
        return kExitUsage;
    }
    QString header = QStringLiteral("Run %1, started %2 in %3: %4\n")
                         .arg(run.name, StartedText(run), run.sourceFolder, ResultText(run));
    if (run.cutShort)
        header
            += QStringLiteral("The journal's last line was cut off (the run was killed while writing it).\n");
    if (run.unreadableLines > 0)
        header += QStringLiteral("%1 of the journal could not be read and %2 left out.\n")
                      .arg(FormatCountWithNoun(run.unreadableLines, QStringLiteral("line"), false),
                          run.unreadableLines == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    // The outcome printed here is the plan the user confirms; the undo itself is the separate
    // UndoRun call with false, made only after confirmation.
    const UndoOutcome plan = UndoRun(run, true);
    PrintOut(header + QStringLiteral("Plan: ") + plan.Summary(true) + u'\n'
        + (arguments.dryRun ? PlanText(plan) : NotUndoneText(plan)));
    if (arguments.dryRun)
        return kExitOk;
    // "Nothing to undo" still exits with kExitPhotoFailed when some steps cannot be undone, so a
    // script can see the run was not fully taken back.
    if (!AnythingToDo(plan)) {
        PrintOut(QStringLiteral("Nothing to undo.\n"));
        return plan.NotUndone().isEmpty() ? kExitOk : kExitPhotoFailed;
    }

    // --yes wins; otherwise a terminal on stdin is asked, and without one nothing is undone.
    const CliAnswerMode mode = arguments.yes ? CliAnswerMode::AlwaysYes
        : isatty(STDIN_FILENO)               ? CliAnswerMode::Terminal
                                             : CliAnswerMode::AlwaysNo;
    CliQuestions questions(mode, STDIN_FILENO, stderr);
    // confirm is passed as true, so terminal mode always asks; WasInterrupted ends the wait on
    // Ctrl-C.
    if (!questions.ConfirmDeletion(
            QStringLiteral("Undo this run (%1)").arg(plan.Summary(true)), true, &WasInterrupted)) {
        if (mode == CliAnswerMode::AlwaysNo)
            std::fputs("pictrove-cli: nothing was undone: answer on a terminal, or give --yes\n", stderr);
        // A refusal, end of input or a missing terminal all give kExitPhotoFailed; only Ctrl-C
        // gives kExitInterrupted.
        return WasInterrupted() ? kExitInterrupted : kExitPhotoFailed;
    }
    const UndoOutcome outcome = UndoRun(run, false);
    // A failed journal note only warns, because the files have already changed; the outcome is
    // still printed and sets the status.
    if (!RecordUndo(run, outcome))
        std::fputs("pictrove-cli: the undo could not be noted in the run's journal\n", stderr);
    PrintOut(QStringLiteral("Undone: ") + outcome.Summary(false) + u'\n' + NotUndoneText(outcome));
    return outcome.NotUndone().isEmpty() ? kExitOk : kExitPhotoFailed;
}

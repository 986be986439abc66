// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/undolastrun.h"

#include "controls/messageboxes.h"
#include "journal/runjournal.h"
#include "undo/runundo.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// At most this many failed lines are listed; the rest are only counted.
constexpr int kListedNotUndone = 10;

QString Tr(const char* text)
{
    return QCoreApplication::translate("UndoLastRun", text);
}

QString RunText(const RunRecord& run)
{
    // The start time is shown in local time to the minute, together with the source folder.
    return Tr("the unpack run of %1 in %2")
        .arg(run.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), run.sourceFolder);
}

// The first lines of what could not be undone, and how many more there are.
QString NotUndoneText(const UndoOutcome& outcome)
{
    const QStringList lines = outcome.NotUndone();
    if (lines.isEmpty())
        return QString();
    QString text
        = QStringLiteral("\n\n") + Tr("Not undone:") + u'\n' + lines.mid(0, kListedNotUndone).join(u'\n');
    if (lines.size() > kListedNotUndone)
        text += u'\n' + Tr("...and %1 more.").arg(lines.size() - kListedNotUndone);
    return text;
}

} // namespace

void UndoLastRun(QWidget* parent, MessageBoxService& boxes)
{
    // Runs the same flow as UndoRecordedRun with an empty journal name.
    UndoRecordedRun(parent, boxes, QString());
}

void UndoRecordedRun(QWidget* parent, MessageBoxService& boxes, const QString& journalName)
{
    RunRecord run;
    QString error;
    // Any failure to find the record is reported as no recorded run, whatever the error text says.
    if (!FindRunRecord(JournalFolder(), journalName, run, &error)) {
        boxes.Inform(parent, Tr("No unpack run has been recorded, so there is nothing to undo."));
        return;
    }
    // The call with true gives the plan that the question shows. Only after OK does the call with
    // false give the outcome that is recorded and reported.
    const UndoOutcome plan = UndoRun(run, true);
    const bool anything = std::any_of(plan.steps.begin(), plan.steps.end(),
        [](const UndoStep& step) { return step.result == UndoStep::Done; });
    // When no step of the plan would be Done, the user is told and nothing is asked.
    if (!anything) {
        boxes.Inform(parent, Tr("Nothing is left to undo of %1.").arg(RunText(run)) + NotUndoneText(plan));
        return;
    }
    if (!boxes.AskOkCancel(
            parent, Tr("Undo %1?\n\n%2.").arg(RunText(run), plan.Summary(true)) + NotUndoneText(plan)))
        return;
    const UndoOutcome outcome = UndoRun(run, false);
    // The outcome is recorded before the final box is shown.
    RecordUndo(run, outcome);
    boxes.Inform(parent, Tr("Undone: %1.").arg(outcome.Summary(false)) + NotUndoneText(outcome));
}

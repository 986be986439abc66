// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/runrecord.h"

#include <QString>
#include <QStringList>

#include <vector>

// One step of undoing a run, taken in the reverse order of the run's events.
struct UndoStep
{
    enum Action
    {
        RemovePhoto,
        RemoveFolder, // only when empty
        RestoreArchive, // from the Trash
        RestoreReplaced, // a file a photo replaced, from the Trash
        None, // an archive deleted permanently: nothing can bring it back
    } action
        = None;
    enum Result
    {
        Done, // done; in a dry run: would be done
        NothingToDo, // already as before the run (the photo or folder is gone)
        Kept, // not undone: reason says why
    } result
        = Kept;
    QString path;
    QString reason;
};

struct UndoOutcome
{
    std::vector<UndoStep> steps;

    int Count(UndoStep::Action action, UndoStep::Result result = UndoStep::Done) const;
    // The steps that could not be undone, as "path: reason" lines.
    QStringList NotUndone() const;
    // "3 photos removed, 1 folder removed, 2 archives restored..." (or "to
    // remove"... for a plan).
    QString Summary(bool plan) const;
};

// Undoes what the run recorded, or with dryRun only works out what it would
// do. Every path is checked against the run's source folder and reached
// without following symbolic links; a photo is removed only while it is the
// regular file the run wrote (size, modification time and CRC-32); a file
// comes back from the Trash only to a free name, and only when the Trash's
// own record says it came from there.
UndoOutcome UndoRun(const RunRecord& run, bool dryRun);

// Appends the undo's own event to the run's journal.
bool RecordUndo(const RunRecord& run, const UndoOutcome& outcome);

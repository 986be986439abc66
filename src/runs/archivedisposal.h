// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxselitem.h"
#include "platform/fileidentity.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

class CXArchiveFile;
class CXArchiveList;
class RunJournal;
class UnpackObserver;

struct ArchiveRemoval
{
    bool removed = false;
    QString message; // why the archive was kept, for its record
};

// Deletes the archive, or moves it to the Trash, with every volume of its set,
// or keeps all of them: an archive is removed only when each of its files is
// still the file the extraction read (its read identity), and a symbolic link
// is never removed in place of the file it points to. journal, when given,
// hears where each removed file went.
ArchiveRemoval RemoveArchive(const CXArchiveFile& record, bool toTrash, RunJournal* journal = nullptr);

// The question asked before an archive is deleted (or, with toTrash, moved to
// the Trash) after its extraction. The name is shown as it is.
QString DeleteArchiveQuestion(const QString& fileName, bool moreToCome, bool toTrash = false);

// What the end of an unpack run offers to delete.
struct DeletionAfterAll
{
    QStringList paths; // logical order, each once
    std::vector<int> indexes; // catalogue indexes of the listed archives, in selection order
    QString question; // empty when nothing is listed
};

// Lists the selected archives whose extraction succeeded whole (their
// catalogue index is in extractedWhole and none of their results is an
// error; a photo written under a numbered name is not one): an
// archive with a failed photo, or one that could not be opened or listed, is
// never offered. The question names at most four of them and says "move to
// the Trash" with toTrash.
DeletionAfterAll PlanDeletionAfterAll(const CXArchiveList& catalogue, const CXSelection& selection,
    const std::set<int>& extractedWhole, bool toTrash = false);

// Deletes (or trashes) each listed archive with every volume, as
// RemoveArchive does, then marks removed, and takes the rows of, only the
// archives that are gone; an archive that stays keeps its row and gets the
// reason as its message. Sets the status state to "Deleting:" or "Recycling:"
// first. Returns the number of archives removed. observer and journal may be null.
int DeleteAfterAll(CXArchiveList& catalogue, const DeletionAfterAll& plan, bool toTrash,
    UnpackObserver* observer, RunJournal* journal = nullptr);

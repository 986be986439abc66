// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/archivedisposal.h"

#include "catalogue/cxarchivelist.h"
#include "journal/runjournal.h"
#include "platform/filesetremoval.h"
#include "runs/unpackobserver.h"
#include "util/logicalorder.h"
#include "util/textformat.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// At most four paths are named in the question; the rest are summed up in one line.
constexpr int kQuestionPaths = 4;

} // namespace

ArchiveRemoval RemoveArchive(const CXArchiveFile& record, bool toTrash, RunJournal* journal)
{
    // Every file of the archive is checked before anything is removed.
    const QStringList files = ArchiveFiles(record);
    for (const QString& path : files) {
        // A symbolic link among the files keeps the whole archive.
        if (QFileInfo(path).isSymLink()) {
            return { false,
                QStringLiteral("Kept: the archive is a symbolic link, and a link is never removed in place "
                               "of the file it points to.") };
        }
    }
    // The read identity is handed to RemoveFileSet, so an archive without one is kept before any
    // removal is tried.
    if (record.GetReadIdentity().empty())
        return { false, QStringLiteral("Kept: the archive was not read whole.") };
    const FileSetRemoval removal = RemoveFileSet(files, record.GetReadIdentity(), toTrash);
    if (!removal.removed) {
        // For an archive of several files the message adds that none of its volumes went.
        const QString volumes = files.size() > 1 ? QStringLiteral(" No volume was removed.") : QString();
        return { false, QStringLiteral("Kept: %1.%2").arg(removal.reason, volumes) };
    }
    // The journal is optional; with one, each file gets an entry in file order.
    for (qsizetype i = 0; journal && i < files.size(); ++i) {
        if (toTrash)
            journal->Trashed(TrashedKind::Archive, files[i], removal.inTrash.value(i));
        else
            journal->ArchiveDeleted(files[i]);
    }
    return { true, QString() };
}

QString DeleteArchiveQuestion(const QString& fileName, bool moreToCome, bool toTrash)
{
    // The hint to cancel is added only when more questions follow.
    const QString more
        = moreToCome ? QStringLiteral("\n\nClick 'Cancel' to abort the current operation") : QString();
    if (toTrash) {
        return QStringLiteral("Are you sure you want to move the archive '") + fileName
            + QStringLiteral("' to the Trash?") + more + QLatin1Char('.');
    }
    return QStringLiteral("Are you sure you want to delete the archive '") + fileName + QStringLiteral("'?")
        + more + QLatin1Char('.');
}

DeletionAfterAll PlanDeletionAfterAll(const CXArchiveList& catalogue, const CXSelection& selection,
    const std::set<int>& extractedWhole, bool toTrash)
{
    DeletionAfterAll plan;
    QString named;
    for (const CXSelItem& item : selection) {
        const CXArchiveFile* record = catalogue.At(item.index);
        // Archives not extracted whole are left out.
        if (!record || !extractedWhole.count(item.index))
            continue;
        // A photo written under a numbered name is safe on disk: only an
        // error keeps the archive, as it does when archives go one by one.
        const auto& results = record->GetResults();
        if (std::any_of(
                results.begin(), results.end(), [](const CXArchiveItem& result) { return result.IsError(); }))
            continue;
        // A path InsertSortedUnique does not add is skipped, so indexes gets exactly one entry per
        // path added.
        if (!InsertSortedUnique(plan.paths, record->GetPath()))
            continue;
        plan.indexes.push_back(item.index);
        // The first four archives in selection order are named, while paths itself stays sorted.
        if (plan.paths.size() <= kQuestionPaths)
            named += record->GetPath() + QLatin1Char('\n');
    }
    const qsizetype total = plan.paths.size();
    // With nothing to remove there is no question, and an empty question goes back.
    if (total == 0)
        return plan;
    // E.g. six archives: four are named, then a line with the remaining 2 and the total of 6.
    if (total > kQuestionPaths) {
        named += QStringLiteral("\n..and %1 (total of %2 archives).")
                     .arg(FormatCountWithNoun(total - kQuestionPaths, QStringLiteral("other"), false),
                         FormatCount(total));
    }
    // The count in the first line is capped at four, the number of paths named below it.
    plan.question
        = (toTrash ? QStringLiteral("Are you sure you want to move the following %1 to the Trash?\n\n")
                   : QStringLiteral("Are you sure you want to delete the following %1?\n\n"))
              .arg(FormatCountWithNoun(
                  qMin<qsizetype>(total, kQuestionPaths), QStringLiteral("Archive"), false))
        + named;
    return plan;
}

int DeleteAfterAll(CXArchiveList& catalogue, const DeletionAfterAll& plan, bool toTrash,
    UnpackObserver* observer, RunJournal* journal)
{
    // The observer is told once, before the first removal.
    if (observer)
        observer->StatusState(toTrash ? kStateRecycling : kStateDeleting);
    int removed = 0;
    // Archives are removed in plan order, which is selection order.
    for (const int index : plan.indexes) {
        CXArchiveFile* record = catalogue.At(index);
        if (!record)
            continue;
        const ArchiveRemoval removal = RemoveArchive(*record, toTrash, journal);
        // A failed removal stores its message on the record, which keeps its row and is not
        // counted.
        if (!removal.removed) {
            record->SetArchiveMessage(removal.message);
            continue;
        }
        // The record is marked removed and its row dropped only after a successful removal.
        record->SetRemoved(1);
        ++removed;
        if (observer)
            observer->RemoveRow(index);
    }
    // The number of archives actually removed, which can be fewer than the plan holds.
    return removed;
}

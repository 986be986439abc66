// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/archiveoutcome.h"

#include "catalogue/cxarchivefile.h"
#include "reports/unpackreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ArchiveOutcome", text);
}

// The archive's own message, else the first photo that failed, with its name.
QString FirstReason(const CXArchiveFile& record)
{
    // The archive's own message wins even when photo items also failed; the photo loop runs only
    // when that message is empty.
    if (!record.GetArchiveMessage().isEmpty())
        return record.GetArchiveMessage();
    for (const CXArchiveItem& item : record.GetResults()) {
        if (!item.IsError())
            continue;
        const QString message = UnpackErrorMessage(item);
        // Only the first item whose IsError is true is used. For example, a file name of a.jpg and
        // a message M give "a.jpg: M", while an item with no file name gives just M. With no error
        // item the reason is empty.
        return item.fileName.isEmpty() ? message : item.fileName + QStringLiteral(": ") + message;
    }
    return QString();
}

// An item with an empty file name stands for the archive itself failing rather than one photo. The
// loop is true on the first such item and false when there are no results.
bool AnyArchiveFailure(const CXArchiveFile& record)
{
    for (const CXArchiveItem& item : record.GetResults()) {
        if (item.fileName.isEmpty())
            return true;
    }
    return false;
}

bool AnyPhotoError(const CXArchiveFile& record)
{
    for (const CXArchiveItem& item : record.GetResults()) {
        if (item.IsError())
            return true;
    }
    return false;
}

} // namespace

ArchiveOutcome OutcomeOf(const CXArchiveFile& record, bool extractedWhole, bool toTrash)
{
    using Kind = ArchiveOutcome::Kind;
    ArchiveOutcome outcome;
    // The reason is filled whatever kind follows, so even an Extracted or Removed outcome can
    // carry one.
    outcome.reason = FirstReason(record);
    // The tests run in order: removal beats everything, then whole extraction, then a stop. For
    // example, extractedWhole with 0 photos extracted and 3 duplicates skipped gives "Skipped
    // (duplicates)", while 1 extracted gives "Extracted". Photo errors mean "Extracted with
    // errors" only when no item stands for the archive failing; otherwise the outcome is "Failed".
    if (record.GetRemoved()) {
        outcome.kind = Kind::Removed;
        outcome.text = toTrash ? Tr("Removed to Trash") : Tr("Deleted");
    } else if (extractedWhole && record.GetPhotosExtracted() == 0 && record.GetDuplicatesSkipped() > 0) {
        outcome.kind = Kind::SkippedDuplicates;
        outcome.text = Tr("Skipped (duplicates)");
    } else if (extractedWhole) {
        outcome.kind = Kind::Extracted;
        outcome.text = Tr("Extracted");
    } else if (record.GetStopped()) {
        outcome.kind = Kind::Stopped;
        outcome.text = Tr("Stopped");
    } else if (AnyPhotoError(record) && !AnyArchiveFailure(record)) {
        outcome.kind = Kind::ExtractedWithErrors;
        outcome.text = Tr("Extracted with errors");
    } else {
        outcome.kind = Kind::Failed;
        outcome.text = Tr("Failed");
    }
    return outcome;
}

QString CommonFolder(const QStringList& folders)
{
    if (folders.isEmpty())
        return QString();
    // Paths are cleaned before splitting, so "a//b/" and "a/b" give the same parts. The list
    // common shrinks to the leading parts it shares with each folder in turn.
    QStringList common = QDir::cleanPath(folders.first()).split(u'/');
    for (const QString& folder : folders) {
        const QStringList parts = QDir::cleanPath(folder).split(u'/');
        qsizetype same = 0;
        while (same < common.size() && same < parts.size() && common[same] == parts[same])
            ++same;
        common = common.mid(0, same);
    }
    const QString joined = common.join(u'/');
    // An absolute path splits with an empty first part. So "/a/x" and "/b/y" leave common as one
    // empty part, which joins to an empty string and is returned as "/". Relative folders that
    // share nothing leave common empty and return an empty string.
    return joined.isEmpty() && !common.isEmpty() ? QStringLiteral("/") : joined;
}

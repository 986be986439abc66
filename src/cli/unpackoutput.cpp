// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/unpackoutput.h"

#include "catalogue/archiverow.h"
#include "catalogue/cxarchivelist.h"
#include "cli/scanoutput.h"
#include "reports/unpackreport.h"
#include "util/textformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Reads the selection entry before checking processed, so position must be below the selection's
// size. A position at or past processed is "not processed" without its record being looked at. For
// example, with 3 selected and processed 2, position 2 gives "not processed". Otherwise
// UnpackResultText decides from the record and whether its catalogue index is in extractedWhole.
QString UnpackOutcome::Result(int position) const
{
    const int index = selection[size_t(position)].index;
    if (position >= processed)
        return QStringLiteral("not processed");
    return UnpackResultText(*catalogue->At(index), extractedWhole.count(index) != 0);
}

// An empty selection gives true, since the loop never runs. A single archive the run did not reach
// makes it false.
bool UnpackOutcome::AllExtracted() const
{
    for (int position = 0; position < int(selection.size()); ++position) {
        if (Result(position) != QLatin1String("extracted"))
            return false;
    }
    return true;
}

// Checks every selected archive, including those the run never reached.
bool UnpackOutcome::AnyArchiveMessage() const
{
    for (const CXSelItem& item : selection) {
        if (!catalogue->At(item.index)->GetArchiveMessage().isEmpty())
            return true;
    }
    return false;
}

namespace {

// Keeps only the error items of the record's results. The numeric flags become JSON booleans
// through != 0, and "writtenAs" is added only when the item has a name.
QJsonArray ErrorsJson(const CXArchiveFile& record)
{
    QJsonArray errors;
    for (const CXArchiveItem& item : record.GetResults()) {
        if (!item.IsError())
            continue;
        QJsonObject error { { "targetPath", item.targetPath }, { "errorCode", item.errorCode },
            { "saved", item.saved != 0 }, { "validImage", item.validImage != 0 },
            { "sizeMatches", item.sizeMatches != 0 }, { "message", UnpackErrorMessage(item) },
            { "reason", UnpackErrorReason(item) } };
        if (!item.writtenAs.isEmpty())
            error.insert("writtenAs", item.writtenAs);
        errors.append(error);
    }
    return errors;
}

// Lists each result that is not an error, with the name it was written as.
QJsonArray RenamedJson(const CXArchiveFile& record)
{
    QJsonArray renamed;
    for (const CXArchiveItem& item : record.GetResults()) {
        if (!item.IsError())
            renamed.append(
                QJsonObject { { "targetPath", item.targetPath }, { "writtenAs", item.writtenAs } });
    }
    return renamed;
}

// Each planned photo becomes an object; "reason" is added only when the photo has one.
QJsonArray PlannedJson(const QList<PlannedPhoto>& planned)
{
    QJsonArray photos;
    for (const PlannedPhoto& photo : planned) {
        QJsonObject object { { "entry", photo.entryName }, { "destination", photo.destination },
            { "action", PlannedActionName(photo.action) } };
        if (!photo.reason.isEmpty())
            object.insert("reason", photo.reason);
        photos.append(object);
    }
    return photos;
}

// What a dry run's text adds after a photo's destination: nothing for a new
// photo under its own name.
QString PlannedActionText(const PlannedPhoto& photo)
{
    // Each text starts with two spaces so that it follows the destination on the same line. A
    // refused photo carries its reason, and a value outside the listed cases adds nothing.
    switch (photo.action) {
    case PlannedAction::New:
        return QString();
    case PlannedAction::Renamed:
        return QStringLiteral("  (renamed: the name is taken)");
    case PlannedAction::Duplicate:
        return QStringLiteral("  (duplicate: an identical copy is there, nothing written)");
    case PlannedAction::Replace:
        return QStringLiteral("  (replaces the existing file)");
    case PlannedAction::Refused:
        return QStringLiteral("  (refused: %1)").arg(photo.reason);
    }
    return QString();
}

} // namespace

// Writes one object per selection position, in run order. "message" appears only when the record
// has one, and "planned" only in a dry run that was given a planned function. bytesExtracted goes
// through double because JSON numbers are stored as double.
QString UnpackJson(const UnpackOutcome& outcome)
{
    QJsonArray archives;
    for (int position = 0; position < int(outcome.selection.size()); ++position) {
        const int index = outcome.selection[size_t(position)].index;
        const CXArchiveFile& record = *outcome.catalogue->At(index);
        QJsonObject archive { { "path", record.GetPath() }, { "result", outcome.Result(position) },
            { "duplicatesSkipped", record.GetDuplicatesSkipped() }, { "errorCount", record.GetErrorCount() },
            { "photosExtracted", record.GetPhotosExtracted() },
            { "bytesExtracted", double(record.GetBytesExtracted()) }, { "removed", record.GetRemoved() != 0 },
            { "errors", ErrorsJson(record) }, { "renamed", RenamedJson(record) } };
        if (!record.GetArchiveMessage().isEmpty())
            archive.insert("message", record.GetArchiveMessage());
        if (outcome.dryRun && outcome.planned)
            archive.insert("planned", PlannedJson(outcome.planned(index)));
        archives.append(archive);
    }
    // Starts from the scan's passed-over members when a scan is given, then adds "archives" and
    // "processed" to the same object. QJsonObject keeps its keys sorted, whatever the insertion
    // order.
    QJsonObject root = outcome.scan ? PassedOverJson(*outcome.catalogue, *outcome.scan) : QJsonObject();
    root.insert("archives", archives);
    root.insert("processed", outcome.processed);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// A dry run prints only each archive's path and its planned lines; counters, messages and results
// are left out. A finished run prints a summary line per archive, its message if any, and each
// result item with its message.
QString UnpackText(const UnpackOutcome& outcome)
{
    QString text;
    for (int position = 0; position < int(outcome.selection.size()); ++position) {
        const int index = outcome.selection[size_t(position)].index;
        const CXArchiveFile& record = *outcome.catalogue->At(index);
        text += record.GetPath() + QLatin1Char('\n');
        if (outcome.dryRun) {
            if (outcome.planned) {
                for (const PlannedPhoto& photo : outcome.planned(index))
                    text += QStringLiteral("   %1 -> %2%3\n")
                                .arg(photo.entryName, photo.destination, PlannedActionText(photo));
            }
            // Without a planned function a dry run prints just the path.
            continue;
        }
        text
            += QStringLiteral("   %1: %2 extracted (%3), %4 skipped, %5%6\n")
                   .arg(outcome.Result(position),
                       FormatCountWithNoun(record.GetPhotosExtracted(), QStringLiteral("photo"), false),
                       FormatByteSize(record.GetBytesExtracted()),
                       FormatCountWithNoun(record.GetDuplicatesSkipped(), QStringLiteral("duplicate"), false),
                       FormatCountWithNoun(record.GetErrorCount(), QStringLiteral("error"), false),
                       record.GetRemoved() ? QStringLiteral(", removed") : QString());
        if (!record.GetArchiveMessage().isEmpty())
            text += QStringLiteral("   %1\n").arg(record.GetArchiveMessage());
        for (const CXArchiveItem& item : record.GetResults())
            text += QStringLiteral("   %1\n   -> %2\n").arg(item.targetPath, UnpackErrorMessage(item));
    }
    // The passed-over lists and the processed count come after all archives, in a dry run too.
    if (outcome.scan)
        text += PassedOverText(*outcome.catalogue, *outcome.scan);
    text += QStringLiteral("Processed %1 in %2\n")
                .arg(FormatCountWithNoun(outcome.processed, QStringLiteral("Archive"), false),
                    outcome.elapsed);
    return text;
}

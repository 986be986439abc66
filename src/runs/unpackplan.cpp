// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/unpackplan.h"

#include "extract/photoextraction.h"

namespace {

// Keeps the notice of an archive that does not open.
class PlanNotices : public ExtractionNotices
{
public:
    // Keeps only the latest message; PlanUnpack clears it before each archive, so one archive's
    // notice never becomes the next one's message.
    void ShowError(const QString& message) override { text = message; }
    QString text;
};

// The first thing that stands in the way of reading the archive whole.
QString ArchiveMessage(const CXArchiveFile& record, const PlanNotices& notices)
{
    // Checked in a fixed order: the record's own archive message, then a notice shown during the
    // dry run, then the first result with no file name and a refusal; an empty string means none
    // of these was found.
    if (!record.GetArchiveMessage().isEmpty())
        return record.GetArchiveMessage();
    if (!notices.text.isEmpty())
        return notices.text;
    for (const CXArchiveItem& item : record.GetResults()) {
        // The archive's own failure is recorded without a file name.
        if (item.fileName.isEmpty() && item.refusal != kRefusedNone)
            return RefusalText(item.refusal);
    }
    return QString();
}

} // namespace

QList<ArchivePlan> PlanUnpack(const UnpackOptions& options, const QString& photoExtensions,
    const QString& sourceFolder, QList<CXArchiveFile> records, const std::atomic<int>& running)
{
    PlannedFiles plannedFiles;
    WrittenFiles writtenFiles;
    PlanNotices notices;
    ExtractionContext context;
    context.options = options.extraction;
    context.photoExtensions = photoExtensions;
    context.sourceFolder = sourceFolder;
    context.notices = &notices;
    context.writtenFiles = &writtenFiles;
    // A single plannedFiles and writtenFiles serve every record in the loop, so each archive is
    // planned after the archives before it in the list.
    context.dryRun = true;
    context.plannedFiles = &plannedFiles;

    QList<ArchivePlan> plans;
    for (CXArchiveFile& record : records) {
        // Stopping ends the loop before the next archive; the plans already made are still
        // returned.
        if (!running.load())
            break;
        ArchivePlan plan;
        plan.archivePath = record.GetPath();
        // The records are the caller's copies taken by value, so clearing them leaves
        // ArchiveMessage only this dry run's results to read.
        record.ClearResults();
        notices.text.clear();
        // Set again for each archive so the photos go into this archive's plan; the lambda holds a
        // reference to the local plan until it is appended.
        context.planned = [&plan](const PlannedPhoto& photo) { plan.photos.append(photo); };
        context.nameEncoding = options.nameEncodings.For(record.GetPath());
        ExtractArchive(context, record, running);
        plan.message = ArchiveMessage(record, notices);
        plans.append(plan);
    }
    return plans;
}

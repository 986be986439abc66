// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/unpackreport.h"

#include "archive/causecodes.h"
#include "catalogue/cxarchivelist.h"
#include "reports/reportformat.h"
#include "reports/textfile.h"
#include "settings/settingdescriptors.h"
#include "util/paths.h"
#include "util/textformat.h"

#include <QFileInfo>

namespace {

// Width the labels are padded to by ReportSummaryLine, so the values line up.
constexpr int kLabelWidth = 30;

// Each line goes through its own AppendTextLine call on the path.
void AppendLines(const QString& path, const QStringList& lines)
{
    for (const QString& line : lines)
        AppendTextLine(path, line);
}

void AppendHeading(const QString& path, const QString& title)
{
    // A heading is a blank line, the title between two separator lines, and another blank line.
    AppendLines(path, { QString(), ReportSeparator(), title, ReportSeparator(), QString() });
}

QStringList SummaryLines(const UnpackReportData& data)
{
    const auto line = [](const char* label, const QString& value) {
        return ReportSummaryLine(QString::fromLatin1(label), value, kLabelWidth);
    };
    // A title block, a blank line, then ten labelled lines in a fixed order.
    return { ReportSeparator(), QStringLiteral("Pictrove Report"), ReportSeparator(), QString(),
        line("Scan Path:", data.scanPath), line("Started:", FormatReportDateTime(data.started)),
        line("Finished:", FormatReportDateTime(data.finished)), line("Elapsed Time:", data.elapsed),
        line("Validation:", data.validation),
        line("Archives Processed:", FormatCount(data.archivesProcessed)),
        line("Photos Extracted:", FormatCount(data.photosExtracted)),
        line("Size on Disk:", FormatByteSize(data.sizeOnDisk)),
        line("Number Skipped (Duplicate):", FormatCount(data.numberSkipped)),
        line("Number of Errors:", FormatCount(data.numberOfErrors)) };
}

} // namespace

UnpackReportData CollectUnpackReport(const CXArchiveList& catalogue, const CXSelection& selection)
{
    UnpackReportData data;
    // The counters are summed over the selection only; an index that names no record is skipped.
    for (const CXSelItem& item : selection) {
        const CXArchiveFile* record = catalogue.At(item.index);
        if (!record)
            continue;
        data.numberSkipped += record->GetDuplicatesSkipped();
        data.photosExtracted += record->GetPhotosExtracted();
        data.numberOfErrors += record->GetErrorCount();
        data.sizeOnDisk += record->GetBytesExtracted();
        // Stores GetPhotos, the count from the scan, not the photos extracted.
        data.processed.append({ record->GetPath(), record->GetPhotos() });
        // Only archives with a non-empty message are listed as kept.
        if (!record->GetArchiveMessage().isEmpty())
            data.archiveMessages.append({ record->GetPath(), record->GetArchiveMessage() });
    }
    // This pass walks every archive in the catalogue, not just the selection, so these lists come
    // out in catalogue order.
    for (int index = 0; index < catalogue.Count(); ++index) {
        const CXArchiveFile* record = catalogue.At(index);
        QList<CXArchiveItem> errors;
        QList<CXArchiveItem> renamed;
        for (const CXArchiveItem& item : record->GetResults())
            (item.IsError() ? errors : renamed).append(item);
        if (!errors.isEmpty())
            data.errorArchives.append({ record->GetPath(), errors });
        if (!renamed.isEmpty())
            data.renamedArchives.append({ record->GetPath(), renamed });
    }
    return data;
}

QString ValidationLevelText(Validation level)
{
    return ChoiceText(SettingId::ValidationLevel, int(level));
}

QString UnpackErrorMessage(const CXArchiveItem& item)
{
    // A result that is not an error gets a message only when it was written under another name.
    if (!item.IsError())
        return item.writtenAs.isEmpty() ? QString()
                                        : QStringLiteral("Written as ") + PathFileTitle(item.writtenAs, true);
    // The order of the checks decides which reason shows when several apply: refusal, cause code,
    // not saved, size mismatch, then the image checks.
    if (item.refusal != kRefusedNone)
        return RefusalText(item.refusal);
    if (item.hasErrorCode)
        return CauseText(item.errorCode);
    if (!item.saved)
        return QStringLiteral("Image can't be saved");
    if (!item.sizeMatches)
        return QStringLiteral("Uncompressed Filesize mismatch");
    // A lack of memory matters only when the image was not found valid.
    if (!item.validImage && item.noMemoryForCheck)
        return QStringLiteral("Not enough memory to check the image");
    if (!item.validImage)
        return QStringLiteral("Image is invalid (damaged or corrupted)");
    return QString();
}

QString UnpackErrorReason(const CXArchiveItem& item)
{
    // The keys follow the same order of checks as UnpackErrorMessage.
    if (!item.IsError())
        return QString();
    if (item.refusal != kRefusedNone)
        return RefusalReason(item.refusal);
    if (item.hasErrorCode)
        return CauseReason(item.errorCode);
    if (!item.saved)
        return QStringLiteral("not-saved");
    if (!item.sizeMatches)
        return QStringLiteral("size-mismatch");
    if (!item.validImage && item.noMemoryForCheck)
        return QStringLiteral("no-memory");
    // Any error not matched above falls through to this key.
    return QStringLiteral("invalid-image");
}

bool WriteUnpackReport(const QString& path, const UnpackReportData& data, const std::function<void()>& step)
{
    // step is optional; an empty function is not called.
    const auto advance = [&] {
        if (step)
            step();
    };
    // Every line below is appended, so any old report is removed first.
    RemoveExistingReport(path);
    AppendLines(path, SummaryLines(data));
    advance();
    // Each archive gets a header line, then for each result an indented path, an arrow line with
    // its message and a blank line.
    const auto appendArchives = [&](const QList<UnpackReportData::ErrorArchive>& archives) {
        for (const UnpackReportData::ErrorArchive& archive : archives) {
            AppendTextLine(path, QStringLiteral("In archive: ") + archive.path);
            for (const CXArchiveItem& item : archive.results) {
                AppendLines(path,
                    { QStringLiteral("   ") + ReportPath(item.targetPath),
                        QStringLiteral("   -> ") + UnpackErrorMessage(item), QString() });
            }
        }
    };
    // The error section depends on the error counter, not on whether errorArchives is empty; step
    // runs once after its heading.
    if (data.numberOfErrors > 0) {
        AppendHeading(path, QStringLiteral("Archive Files with errors:"));
        advance();
        appendArchives(data.errorArchives);
    }
    // The renamed and kept sections call step at no point.
    if (!data.renamedArchives.isEmpty()) {
        AppendHeading(path, QStringLiteral("Photos written beside an existing file of the same name:"));
        appendArchives(data.renamedArchives);
    }
    if (!data.archiveMessages.isEmpty()) {
        AppendHeading(path, QStringLiteral("Archive Files kept:"));
        for (const auto& [archive, message] : data.archiveMessages)
            AppendLines(path, { archive, QStringLiteral("   -> ") + message, QString() });
    }
    if (!data.processed.isEmpty()) {
        AppendHeading(path, QStringLiteral("Processed Archive Files:"));
        for (const UnpackReportData::ProcessedArchive& archive : data.processed) {
            AppendTextLine(path, ReportArchiveLine(archive.photos, archive.path));
            // One step per processed archive, the last progress calls of the report.
            advance();
        }
    }
    // Success is judged only by the file existing afterwards.
    return QFileInfo::exists(path);
}

QString ProposedUnpackReportName(const QDateTime& started)
{
    return ProposedReportName(QStringLiteral("PTV-UNPACK"), started);
}

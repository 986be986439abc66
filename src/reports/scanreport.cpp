// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/scanreport.h"

#include "catalogue/cxarchivefile.h"
#include "catalogue/cxarchivelist.h"
#include "reports/reportformat.h"
#include "reports/textfile.h"
#include "util/textformat.h"

#include <QFileInfo>

namespace {

constexpr int kLabelWidth = 22;

// Each line reopens and appends to the file by itself, with no lock held across lines.
void AppendLines(const QString& path, const QStringList& lines)
{
    for (const QString& line : lines)
        AppendTextLine(path, line);
}

// A section: its heading, then one line per entry, each followed by a step.
void AppendSection(
    const QString& path, const QString& title, const QStringList& entries, const std::function<void()>& step)
{
    // An empty list writes no heading and calls no step, so the steps a section makes equal its
    // entry count.
    if (entries.isEmpty())
        return;
    // The heading is a blank line, a separator, the title, another separator and a blank line.
    AppendLines(path, { QString(), ReportSeparator(), title, ReportSeparator(), QString() });
    for (const QString& entry : entries) {
        AppendTextLine(path, entry);
        // step may be an empty std::function, as in WriteScanReport's default, so it is tested
        // before each call.
        if (step)
            step();
    }
}

QStringList SummaryLines(const ScanReportData& data)
{
    const auto line = [](const char* label, const QString& value) {
        return ReportSummaryLine(QString::fromLatin1(label), value, kLabelWidth);
    };
    QStringList lines { ReportSeparator(), QStringLiteral("Pictrove Scan Report"), ReportSeparator(),
        QString(), line("Scan Path:", data.scanPath), line("Started:", FormatReportDateTime(data.started)),
        line("Finished:", FormatReportDateTime(data.finished)), line("Elapsed Time:", data.elapsed),
        line("Total Archives Found:", FormatCount(data.TotalFound())),
        line("Valid Archives:", FormatCount(data.validArchives.size())),
        line("Invalid Archives:", FormatCount(data.invalidArchives.size())),
        line("Skipped Archives:", FormatCount(data.skippedArchives.size())),
        line("Zip Archives:", FormatCount(data.zipCount)), line("RAR Archives:", FormatCount(data.rarCount)),
        line("Total Photos:", FormatCount(data.totalPhotos)),
        line("Size on Disk:", FormatByteSize(data.sizeOnDisk)) };
    // This line appears only when some link was left unfollowed; otherwise the summary has no such
    // row.
    if (data.linksNotFollowed > 0)
        lines << line("Links Not Followed:", FormatCount(data.linksNotFollowed));
    return lines;
}

QStringList WithReasons(const ScanReportData& data, const QStringList& paths)
{
    QStringList lines;
    for (const QString& path : paths)
        lines << data.WithReason(path);
    return lines;
}

} // namespace

QString ScanReportData::WithReason(const QString& path) const
{
    const QString reason = reasons.value(path);
    // A path with no entry in reasons, or with an empty reason, prints alone; otherwise two spaces
    // separate it from the reason in parentheses.
    return reason.isEmpty() ? path : QStringLiteral("%1  (%2)").arg(path, reason);
}

ScanReportData ScanReportFromCatalogue(const CXArchiveList& catalogue, const QString& scanPath,
    const QDateTime& started, const QDateTime& finished)
{
    ScanReportData data;
    data.scanPath = scanPath;
    data.started = started;
    data.finished = finished;
    // If finished is earlier than started, secsTo is negative and FormatElapsed shows 0:00:00.
    data.elapsed = FormatElapsed(started.secsTo(finished));
    data.zipCount = catalogue.GetZipCount();
    data.rarCount = catalogue.GetRarCount();
    data.invalidArchives = catalogue.GetInvalidArchives();
    data.skippedArchives = catalogue.GetSkippedArchives();
    // Only the catalogued records count as valid. Their photos and photo bytes give totalPhotos
    // and sizeOnDisk, while invalid and skipped archives add nothing to these totals.
    for (int i = 0; i < catalogue.Count(); ++i) {
        const CXArchiveFile* record = catalogue.At(i);
        data.validArchives.append({ record->GetPath(), record->GetPhotos() });
        data.totalPhotos += record->GetPhotos();
        data.sizeOnDisk += record->GetPhotoBytes();
    }
    return data;
}

bool WriteScanReport(const QString& path, const ScanReportData& data, const std::function<void()>& step)
{
    // AppendTextLine only appends, so the old file is removed first; otherwise the new report
    // would follow the old one.
    RemoveExistingReport(path);
    AppendLines(path, SummaryLines(data));
    // One step for the whole summary, then one per entry in each non-empty section.
    if (step)
        step();
    // Sections come in this order: skipped archives, then invalid ones, then valid ones with their
    // photo counts.
    AppendSection(path,
        QStringLiteral("Files Skipped - No matching image/documents found in the following archive(s)."),
        WithReasons(data, data.skippedArchives), step);
    AppendSection(
        path, QStringLiteral("Invalid Archive Files:"), WithReasons(data, data.invalidArchives), step);
    QStringList valid;
    for (const ScanReportData::ValidArchive& archive : data.validArchives)
        valid << ReportArchiveLine(archive.photos, archive.path);
    AppendSection(path, QStringLiteral("Valid Archive Files:"), valid, step);
    // AppendTextLine reports no failures, so success is judged only by whether the file exists. A
    // report cut short by a write error can still return true.
    return QFileInfo::exists(path);
}

QString ProposedScanReportName(const QDateTime& started)
{
    return ProposedReportName(QStringLiteral("PTV-SCAN"), started);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/gui/scanresultsdialog.h"

#include "reports/reportformat.h"
#include "util/appinfo.h"
#include "util/textformat.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace {

// Minimum pixel widths of the summary columns; SetSummaryRows widens them to fit the text.
constexpr int kLabelWidth = 130;
constexpr int kValueWidth = 288;
// The second column stretches over the rest of the list's width.
constexpr int kArchiveColumnWidth = 250;

// The links to folders the search did not follow, when there were any.
QList<QPair<QString, QString>> LinksRow(const ScanReportData& data)
{
    // An empty list, so the concatenation in the constructor adds nothing; otherwise one row at
    // the end of the summary.
    if (data.linksNotFollowed == 0)
        return {};
    return { { ScanResultsDialog::tr("Links Not Followed:"), FormatCount(data.linksNotFollowed) } };
}

} // namespace

ScanResultsDialog::ScanResultsDialog(const ScanReportData& data, QWidget* parent)
    : ResultsDialog(tr("Scan Results - ") + kAppDisplayName, parent)
    , m_data(data)
{
    // The scan path must stay the first row, since SetSummaryRows shortens only the first row's
    // value.
    SetSummaryRows(
        QList<SummaryRow> { { tr("Scan Path:"), data.scanPath },
            { tr("Started:"), FormatReportDateTime(data.started) },
            { tr("Finished:"), FormatReportDateTime(data.finished) }, { tr("Elapsed Time:"), data.elapsed },
            { tr("Total Archives Found:"), FormatCount(data.TotalFound()) },
            { tr("Valid Archives:"), FormatCount(data.validArchives.size()) },
            { tr("Invalid Archives:"), FormatCount(data.invalidArchives.size()) },
            { tr("Skipped Archives:"), FormatCount(data.skippedArchives.size()) },
            { tr("Zip Archives:"), FormatCount(data.zipCount) },
            { tr("RAR Archives:"), FormatCount(data.rarCount) },
            { tr("Total Photos:"), FormatCount(data.totalPhotos) },
            { tr("Size on Disk:"), FormatByteSize(data.sizeOnDisk) } }
            + LinksRow(data),
        kLabelWidth, kValueWidth);
    FillInvalidList();
    // Valid archives never appear in the details, so the button is enabled only for invalid or
    // skipped ones.
    SetDetailsAvailable(!data.invalidArchives.isEmpty() || !data.skippedArchives.isEmpty());
}

void ScanResultsDialog::FillInvalidList()
{
    QTableWidget* list = DetailsList();
    list->setColumnCount(2);
    list->setHorizontalHeaderLabels({ tr("Archive"), tr("Why it is not in the list") });
    for (int column = 0; column < 2; ++column)
        list->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->resizeSection(0, kArchiveColumnWidth);
    list->horizontalHeader()->setStretchLastSection(true);

    // paths is taken by value, so sorting leaves m_data unchanged. The sort ignores case, and its
    // stability keeps paths that differ only in case in their original order. Example: an invalid
    // path with no recorded reason reads "Invalid: the archive could not be opened".
    const auto addRows = [this, list](QStringList paths, const QString& kind, const QString& usualReason) {
        std::stable_sort(paths.begin(), paths.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (const QString& path : paths) {
            const QString known = m_data.reasons.value(path);
            const QString reason = kind + (known.isEmpty() ? usualReason : known);
            auto* archive = new QTableWidgetItem(path);
            // The path is kept apart from the shown text, which may be shortened in the middle;
            // ArchiveOfRow reads it from here.
            archive->setData(Qt::UserRole, path);
            archive->setToolTip(path);
            auto* why = new QTableWidgetItem(reason);
            why->setToolTip(reason);
            const int row = list->rowCount();
            list->insertRow(row);
            list->setItem(row, 0, archive);
            list->setItem(row, 1, why);
        }
    };
    // Invalid archives come first, then skipped ones, each group sorted on its own.
    addRows(m_data.invalidArchives, tr("Invalid: "), tr("the archive could not be opened"));
    addRows(m_data.skippedArchives, tr("Skipped: "), tr("no photos of the chosen types"));
    // The placeholder row carries no path, and the disabled list cannot be double-clicked.
    if (list->rowCount() == 0) {
        list->insertRow(0);
        list->setItem(0, 0, new QTableWidgetItem(tr("No Invalid or Skipped Archives...")));
        list->setEnabled(false);
    }
}

QString ScanResultsDialog::ProposedReportName() const
{
    return ProposedScanReportName(m_data.started);
}

int ScanResultsDialog::ReportSteps() const
{
    // One step per archive of every kind, plus one.
    return int(
        m_data.skippedArchives.size() + m_data.invalidArchives.size() + m_data.validArchives.size() + 1);
}

bool ScanResultsDialog::WriteReport(const QString& path, const std::function<void()>& step)
{
    return WriteScanReport(path, m_data, step);
}

QString ScanResultsDialog::ArchiveOfRow(int row) const
{
    // A missing item or the placeholder row, which has no UserRole data, gives an empty path.
    const QTableWidgetItem* item = DetailsList()->item(row, 0);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

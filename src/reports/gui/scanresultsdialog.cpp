// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/gui/scanresultsdialog.h"

#include "reports/reportformat.h"
#include "util/appinfo.h"
#include "util/messagepump.h"
#include "util/textformat.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kLabelWidth = 130;
constexpr int kValueWidth = 288;
constexpr int kInvalidColumnWidth = 395;

// The links to folders the search did not follow, when there were any.
QList<QPair<QString, QString>> LinksRow(const ScanReportData& data)
{
    if (data.linksNotFollowed == 0)
        return {};
    return { { ScanResultsDialog::tr("Links Not Followed:"), FormatCount(data.linksNotFollowed) } };
}

} // namespace

ScanResultsDialog::ScanResultsDialog(const ScanReportData& data, QWidget* parent)
    : ResultsDialog(tr("Scan Results - ") + kAppDisplayName, parent)
    , m_data(data)
{
    SetSummaryRows(QList<SummaryRow> { { tr("Scan Path:"), data.scanPath },
                       { tr("Started:"), FormatReportDateTime(data.started) },
                       { tr("Finished:"), FormatReportDateTime(data.finished) },
                       { tr("Elapsed Time:"), data.elapsed },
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
    SetDetailsAvailable(!data.invalidArchives.isEmpty());
}

void ScanResultsDialog::FillInvalidList()
{
    QTableWidget* list = DetailsList();
    list->setColumnCount(1);
    list->setHorizontalHeaderLabels({ tr("Invalid Archives") });
    list->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->resizeSection(0, kInvalidColumnWidth);
    list->horizontalHeader()->setStretchLastSection(true);

    QList<int> order(m_data.invalidArchives.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_data.invalidArchives.at(a).compare(m_data.invalidArchives.at(b), Qt::CaseInsensitive) < 0;
    });
    for (int index : order) {
        const QString& path = m_data.invalidArchives.at(index);
        auto* item = new QTableWidgetItem(m_data.WithReason(path));
        item->setData(Qt::UserRole, index);
        item->setToolTip(m_data.WithReason(path));
        const int row = list->rowCount();
        list->insertRow(row);
        list->setItem(row, 0, item);
        PumpPendingMessages();
    }
    if (order.isEmpty()) {
        list->insertRow(0);
        list->setItem(0, 0, new QTableWidgetItem(kNoInvalidArchives));
        list->setEnabled(false);
    }
}

QString ScanResultsDialog::ProposedReportName() const
{
    return ProposedScanReportName(m_data.started);
}

int ScanResultsDialog::ReportSteps() const
{
    return int(
        m_data.skippedArchives.size() + m_data.invalidArchives.size() + m_data.validArchives.size() + 1);
}

bool ScanResultsDialog::WriteReport(const QString& path, const std::function<void()>& step)
{
    return WriteScanReport(path, m_data, step);
}

QString ScanResultsDialog::ArchiveOfRow(int row) const
{
    const QTableWidgetItem* item = DetailsList()->item(row, 0);
    if (!item || !item->data(Qt::UserRole).isValid())
        return {};
    return m_data.invalidArchives.value(item->data(Qt::UserRole).toInt());
}

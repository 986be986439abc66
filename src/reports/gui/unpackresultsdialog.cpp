// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/gui/unpackresultsdialog.h"

#include "reports/reportformat.h"
#include "util/appinfo.h"
#include "util/messagepump.h"
#include "util/textformat.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>

namespace {

constexpr int kLabelWidth = 150;
constexpr int kValueWidth = 268;
constexpr int kErrorsColumnWidth = 60;
constexpr int kArchivesColumnWidth = 335;

} // namespace

UnpackResultsDialog::UnpackResultsDialog(const UnpackReportData& data, QWidget* parent)
    : ResultsDialog(tr("Unzip Results - ") + kAppDisplayName, parent)
    , m_data(data)
{
    SetSummaryRows({ { tr("Scan Path:"), data.scanPath },
                       { tr("Started:"), FormatReportDateTime(data.started) },
                       { tr("Finished:"), FormatReportDateTime(data.finished) },
                       { tr("Elapsed Time:"), data.elapsed },
                       { tr("Archives Processed:"), FormatCount(data.archivesProcessed) },
                       { tr("Photos Extracted:"), FormatCount(data.photosExtracted) },
                       { tr("Size on Disk:"), FormatByteSize(data.sizeOnDisk) },
                       { tr("Number Skipped (Duplicate):"),
                           FormatCountWithNoun(data.numberSkipped, QStringLiteral("photo"), false) },
                       { tr("Number of Errors:"), FormatCount(data.numberOfErrors) } },
        kLabelWidth, kValueWidth);
    FillErrorsList();
    SetDetailsAvailable(data.numberOfErrors > 0);
}

void UnpackResultsDialog::FillErrorsList()
{
    QTableWidget* list = DetailsList();
    list->setColumnCount(2);
    list->setHorizontalHeaderLabels({ tr("Errors"), tr("Archives with Errors") });
    list->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
    list->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->resizeSection(0, kErrorsColumnWidth);
    list->horizontalHeader()->resizeSection(1, kArchivesColumnWidth);
    list->horizontalHeader()->setStretchLastSection(true);

    for (int index = 0; index < m_data.errorArchives.size(); ++index) {
        const UnpackReportData::ErrorArchive& archive = m_data.errorArchives.at(index);
        auto* errors = new QTableWidgetItem(FormatCount(archive.results.size()));
        errors->setTextAlignment(Qt::AlignCenter);
        errors->setData(Qt::UserRole, index);
        auto* name = new QTableWidgetItem(QFileInfo(archive.path).fileName());
        name->setToolTip(archive.path);
        list->insertRow(index);
        list->setItem(index, 0, errors);
        list->setItem(index, 1, name);
        PumpPendingMessages();
    }
}

QString UnpackResultsDialog::ProposedReportName() const
{
    return ProposedUnpackReportName(m_data.started);
}

int UnpackResultsDialog::ReportSteps() const
{
    return int(m_data.processed.size() + 2);
}

bool UnpackResultsDialog::WriteReport(const QString& path, const std::function<void()>& step)
{
    return WriteUnpackReport(path, m_data, step);
}

void UnpackResultsDialog::ReportFinished(const std::function<void()>& step)
{
    step();
}

QString UnpackResultsDialog::ArchiveOfRow(int row) const
{
    const QTableWidgetItem* item = DetailsList()->item(row, 0);
    if (!item)
        return {};
    const int index = item->data(Qt::UserRole).toInt();
    return index >= 0 && index < m_data.errorArchives.size() ? m_data.errorArchives.at(index).path
                                                             : QString();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/gui/resultsdialog.h"
#include "reports/scanreport.h"

// The results of a scan: the summary of the run, the archives that failed
// their test (tall form) and the scan report.
class ScanResultsDialog : public ResultsDialog
{
    Q_OBJECT

public:
    explicit ScanResultsDialog(const ScanReportData& data, QWidget* parent = nullptr);

protected:
    QString ProposedReportName() const override;
    QString ReportFolder() const override { return m_data.scanPath; }
    int ReportSteps() const override;
    bool WriteReport(const QString& path, const std::function<void()>& step) override;
    QString ArchiveOfRow(int row) const override;

private:
    void FillInvalidList();

    ScanReportData m_data;
};

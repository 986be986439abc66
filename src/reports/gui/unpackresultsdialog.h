// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/gui/resultsdialog.h"
#include "reports/unpackreport.h"

class DesktopLauncher;

// The results of an unpack run: the summary, the archives in which errors
// occurred (tall form) and the unpack report.
class UnpackResultsDialog : public ResultsDialog
{
    Q_OBJECT

public:
    // What exec() returns when "Undo This Run..." closed the dialog.
    static constexpr int kUndoRequested = 2;

    // data.validation holds ValidationLevelText of the run's level.
    explicit UnpackResultsDialog(const UnpackReportData& data, QWidget* parent = nullptr);

    // Adds "Undo This Run...", which closes the dialog with kUndoRequested.
    void OfferUndo();
    // Adds "Open Folder", which opens folder (where the run's photos went)
    // with the desktop's file manager; the user hears when none is found.
    void OfferOpenFolder(const QString& folder, DesktopLauncher& launcher);

protected:
    QString ProposedReportName() const override;
    QString ReportFolder() const override { return m_data.scanPath; }
    int ReportSteps() const override;
    bool WriteReport(const QString& path, const std::function<void()>& step) override;
    void ReportFinished(const std::function<void()>& step) override;
    QString ArchiveOfRow(int row) const override;

private:
    void FillErrorsList();

    UnpackReportData m_data;
};

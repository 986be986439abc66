// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

#include <functional>

class QProgressBar;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QTreeWidget;

// Asks where to save a report, starting from the proposed path (folder and
// name); returns the chosen path, or an empty text when the user cancelled.
// Tests put their own in place of the file dialog.
using SaveAsFunction = std::function<QString(QWidget* parent, const QString& proposedPath)>;

// The common frame of the scan and unpack results dialogs: a summary list, a
// progress bar, "Show Details", "Save Report" and "Done", and a details list
// that only the tall form shows. Escape and the window's close do nothing:
// "Done" is the only way out.
class ResultsDialog : public QDialog
{
    Q_OBJECT

public:
    // A row of the summary list: label and value.
    using SummaryRow = QPair<QString, QString>;

    // The system's Save As dialog: the proposed name, "txt" as default
    // extension, the type "Text Document (*.txt)" and an overwrite prompt.
    static QString AskSaveAsPath(QWidget* parent, const QString& proposedPath);
    // Where the next Save Report starts: the folder the last report went to
    // (in this session); empty: the scanned folder.
    static void SetLastReportFolder(const QString& folder) { s_lastReportFolder = folder; }

    void SetSaveAsFunction(SaveAsFunction function) { m_saveAs = std::move(function); }

    // Show Details / Hide Details.
    void ToggleDetails();
    // Save Report: asks for a path (in the folder of the last report, else
    // the scanned folder), writes the report with the buttons disabled and
    // the progress bar running, then opens it with the desktop's default
    // application; the user hears when either fails.
    void SaveReport();

    QTreeWidget* SummaryList() const { return m_summary; }
    QTableWidget* DetailsList() const { return m_details; }
    QProgressBar* ProgressBar() const { return m_progress; }
    QPushButton* DetailsButton() const { return m_detailsButton; }
    QPushButton* SaveButton() const { return m_saveButton; }
    QPushButton* DoneButton() const { return m_doneButton; }

    void reject() override;

protected:
    explicit ResultsDialog(const QString& caption, QWidget* parent);

    // Fills the summary list. The value of the first row is a path, shortened
    // in its middle to fit the value column.
    void SetSummaryRows(const QList<SummaryRow>& rows, int labelWidth, int valueWidth);
    // Whether "Show Details" can be used (there is something to show).
    void SetDetailsAvailable(bool available);
    // A further button, placed before "Done" and disabled with the others
    // while a report is written.
    void AddButton(QPushButton* button);

    virtual QString ProposedReportName() const = 0;
    // The folder the report is about, where Save Report starts by default.
    virtual QString ReportFolder() const = 0;
    // The progress bar's maximum while the report is written.
    virtual int ReportSteps() const = 0;
    // Writes the report, calling step after each unit of progress. True when
    // the file exists afterwards.
    virtual bool WriteReport(const QString& path, const std::function<void()>& step) = 0;
    // Called once the report was opened (or found missing).
    virtual void ReportFinished(const std::function<void()>& step) { Q_UNUSED(step); }
    // The archive that a row of the details list stands for.
    virtual QString ArchiveOfRow(int row) const = 0;

private:
    void OnDetailsDoubleClicked(int row);
    void SetButtonsEnabled(bool enabled);

    QTreeWidget* m_summary;
    QProgressBar* m_progress;
    QPushButton* m_detailsButton;
    QPushButton* m_saveButton;
    QPushButton* m_doneButton;
    QList<QPushButton*> m_extraButtons;
    QHBoxLayout* m_buttons;
    QTableWidget* m_details;
    SaveAsFunction m_saveAs;
    bool m_detailsShown = false;
    bool m_detailsAvailable = false;
    static QString s_lastReportFolder;
};

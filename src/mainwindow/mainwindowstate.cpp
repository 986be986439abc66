// SPDX-License-Identifier: GPL-3.0-or-later
// The window's states (tray, minimised, maximised), its persistence, the
// Exit command, the Options command and the hand-over of a later start.

#include "controls/messageboxes.h"
#include "mainwindow/archivelistview.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/startcommandline.h"
#include "options/optionscommand.h"
#include "options/optionsdialog.h"
#include "shell/trayicon.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSizeGrip>
#include <QTimer>

#include <optional>

void MainWindow::Options()
{
    if (IsRunBusy() || m_scanFinishing)
        return;
    const OptionsSnapshot before = TakeOptionsSnapshot(m_settings);
    OptionsDialog sheet(m_settings, this);
    std::optional<OptionsValues> values;
    if (RunModal(sheet) == QDialog::Accepted)
        values = sheet.Values();
    const OptionsFollowUp followUp = FinishOptionsCommand(
        m_settings, before, values, sheet.HistoryCleared(), m_sourceFolder, m_list->RowCount() > 0);

    if (followUp.refillSourceFolders) {
        m_updatesSuppressed = true;
        m_sourceBox->clear();
        m_updatesSuppressed = false;
        FillSourceBox();
        SelectFolderInBox(m_sourceFolder);
    }
    if (followUp.autoSizeNameColumn)
        m_list->AutoSizeNameColumn();
    if (followUp.retitleNameColumn)
        m_list->RetitleNameColumn();
    if (followUp.applied)
        SetButtonTips();
    if (followUp.rewriteExtractToColumn) {
        m_list->RetitleExtractToColumn();
        m_list->RewriteColumn(ArchiveListView::kColumnExtractTo);
    }
    if (followUp.rewriteNameColumn)
        m_list->RewriteColumn(ArchiveListView::kColumnName);
    if (followUp.applied) {
        if (m_settings.AlwaysShowIcon())
            m_tray->Show();
        else if (!m_hiddenInTray)
            m_tray->Hide();
    }
    if (followUp.askRescan) {
        if (Confirm(kConfirmRescan, RescanQuestion(m_sourceFolder))) {
            // The delayed rescan: Start Scan once the sheet has gone.
            QTimer::singleShot(kRescanDelayMs, this, [this] {
                if (!IsRunBusy() && !m_closing)
                    RunCommand(kCommandStartScan);
            });
        } else {
            ClearList();
        }
    }
    UpdateControls();
}

void MainWindow::Exit(bool fromTray)
{
    if (!fromTray && m_settings.MinimizeOnExit()) {
        MinimizeWindow();
        return;
    }
    // Not while a run's end is being handled or a stop question is open.
    if (m_scanFinishing || m_inEndOfScan || m_inEndOfUnpack || m_askingStopScan || m_askingStopUnpack)
        return;
    if (IsRunBusy()) {
        // A run is never left to be cut off: it is stopped first, with the user's word.
        if (IsUnpacking())
            StopUnpack(
                tr("Photos are still being unpacked.\n\nStop after the current photo and exit?"), true);
        else
            StopScanRun(tr("A scan is still running.\n\nStop it and exit?"), true);
        if (IsRunBusy())
            return;
    } else if (!Confirm(kConfirmExit, tr("Are you sure you want to Exit?"))) {
        return;
    }
    SaveWindowState();
    hide();
    emit exitAccepted();
}

void MainWindow::MinimizeWindow()
{
    m_hiddenInTray = m_tray->MinimizeWindow(*this, m_settings.MinimizeToTray());
}

void MainWindow::ShowFromTray()
{
    m_tray->ShowFromTray(*this, m_settings.AlwaysShowIcon());
    m_hiddenInTray = false;
}

void MainWindow::BringToFront()
{
    if (isHidden()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    } else if (!isMaximized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    raise();
    activateWindow();
    if (m_settings.MinimizeToTray()) {
        if (!m_settings.AlwaysShowIcon())
            m_tray->Hide();
        m_hiddenInTray = false;
    }
}

void MainWindow::SaveWindowState()
{
    TransferFromControls();
    m_taskbar.End();

    m_list->SetUpdatesSuppressed(true);
    m_closing = true;
    m_list->DeleteAllRows();
    m_catalogue.Clear();
    m_catalogue.Reset();
    m_selection.clear();
    m_selectedRows.clear();
    m_tray->Remove();

    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // A maximised window keeps the size it had before, and is remembered as maximised.
    m_settings.SetIsZoomed(isMaximized());
    if (!isMaximized()) {
        m_settings.SetWindowWidth(width());
        m_settings.SetWindowHeight(height());
    }
    m_settings.Save();
    m_settings.SetLastLocationPath(m_sourceFolder);
    m_list->StoreColumnSettings();
    m_settings.Save();
}

void MainWindow::OpenFolderFromCommandLine(const QString& folder)
{
    // Once Exit was accepted the window is gone for good: a later start that
    // reaches it while the program ends must not bring it back with a folder
    // of its own beside the old list.
    if (m_closing)
        return;
    if (m_hiddenInTray)
        ShowFromTray();
    else
        BringToFront();
    if (IsRunBusy() || m_scanFinishing || folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        Inform(tr("The folder '%1' cannot be found.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    m_sourceFolder = QDir::cleanPath(folder);
    m_settings.AddToHistory(m_sourceFolder);
    SelectFolderInBox(m_sourceFolder);
    UpdateControls();
    StartScanCommand();
}

void MainWindow::OnAnotherStart(const QString& commandLine)
{
    OpenFolderFromCommandLine(FolderFromCommandLine(commandLine));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!m_closing)
        RunCommand(kCommandExit);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape stops a run (with its question) and otherwise exits.
        RunCommand(IsScanning() ? kCommandStopScan : IsUnpacking() ? kCommandStop : kCommandExit);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        ShowProgressPercent(m_progressPercent);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible() && !m_closing
        && m_settings.MinimizeToTray()) {
        // The caption's minimise button: to the tray once the state change is done.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized() && isVisible())
                MinimizeWindow();
        });
    }
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_grip)
        m_grip->move(width() - m_grip->width(), height() - m_grip->height());
    if (m_list)
        m_list->AutoSizeNameColumn();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's commands: one QAction each, made once and owned by the window,
// shared by the buttons, the Scan and About menus, the tray menu and the keys.
// Their enabled states are set in UpdateControls and, for the Scan menu,
// UpdateMenuCommandStates.

#include "controls/imagebutton.h"
#include "mainwindow/archivelistview.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/undolastrun.h"
#include "update/updateserver.h"

#include <QAction>
#include <QMenu>

QAction* MainWindow::AddCommand(int command, const QString& text, std::function<void()> run)
{
    auto* action = new QAction(text, this);
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    m_commands.insert(command, Command { action, std::move(run) });
    return action;
}

void MainWindow::CreateCommands()
{
    // The buttons, left to right.
    AddCommand(kCommandBrowse, tr("&Browse"), [this] { Browse(); });
    AddCommand(
        kCommandScanMenu, tr("S&can"), [this] { ShowMenuBelow(*BuildScanMenu(), Button(kCommandScanMenu)); });
    AddCommand(kCommandGo, tr("&Go"), [this] { Go(); });
    AddCommand(kCommandPause, tr("&Pause"), [this] { Pause(); });
    AddCommand(kCommandStop, tr("S&top"), [this] { Stop(); });
    AddCommand(kCommandOptions, tr("&Options"), [this] { Options(); });
    AddCommand(kCommandAboutMenu, tr("&About"),
        [this] { ShowMenuBelow(*BuildAboutMenu(), Button(kCommandAboutMenu)); });
    AddCommand(kCommandHelp, tr("&Help"), [this] { Help(); });
    // Ctrl+Q works wherever the focus is in the window, like the Exit button.
    QAction* exit = AddCommand(kCommandExit, tr("E&xit"), [this] { Exit(false); });
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    exit->setShortcutContext(Qt::WindowShortcut);
    addAction(exit);

    // The Scan menu.
    AddCommand(kCommandStartScan, tr("Start Scan"), [this] { StartScanCommand(); });
    AddCommand(kCommandPauseScan, tr("Pause Scan"), [this] { PauseScan(); });
    AddCommand(kCommandStopScan, tr("Stop Scan"), [this] { StopScan(); });
    AddCommand(kCommandClearList, tr("Clear List"), [this] { ClearList(); });
    AddCommand(kCommandUndoLastRun, tr("Undo Last Run..."), [this] {
        if (!IsRunBusy() && !m_scanning)
            UndoLastRun(this, Boxes());
    });

    // The About menu.
    AddCommand(kCommandAbout, tr("About..."), [this] { About(); });
    AddCommand(kCommandHomePage, HomePageMenuText(), [] { OpenHomePage(); });
    AddCommand(kCommandSupport, tr("Help Desk"), [] { OpenSupportPage(); });
    AddCommand(kCommandCheckUpdates, tr("Check for Updates..."), [this] { CheckUpdates(); });

    // The tray menu: Show always; the others only while no run goes.
    AddCommand(kCommandTrayShow, tr("Show Pictrove"), [this] { ShowFromTray(); });
    AddCommand(kCommandTrayOptions, tr("Options..."), [this] {
        if (!IsRunBusy())
            Options();
    });
    AddCommand(kCommandTrayAbout, tr("About..."), [this] {
        if (!IsRunBusy())
            About();
    });
    AddCommand(kCommandTrayExit, tr("Exit"), [this] { Exit(true); });

    // F1 from any control of the window (see AcceleratorFilter) is Help.
    m_commands.insert(kCommandHelpKey, m_commands.value(kCommandHelp));
}

QAction* MainWindow::Action(int command) const
{
    return m_commands.value(command).action;
}

void MainWindow::RunCommand(int command)
{
    if (m_closing)
        return;
    if (command != kCommandTrayShow)
        TransferFromControls();
    const auto found = m_commands.constFind(command);
    if (found != m_commands.cend())
        found->run();
    else if (command >= ArchiveListView::kCommandClearList && command <= ArchiveListView::kCommandInvert)
        m_list->RunCommand(command);
}

void MainWindow::UpdateMenuCommandStates()
{
    Action(kCommandStartScan)->setEnabled(!m_scanning);
    QAction* pauseScan = Action(kCommandPauseScan);
    pauseScan->setText(IsScanPaused() ? tr("Resume Scan") : tr("Pause Scan"));
    pauseScan->setEnabled(m_scanning);
    Action(kCommandStopScan)->setEnabled(m_scanning);
    Action(kCommandClearList)->setEnabled(!IsRunBusy() && !m_scanFinishing && m_list->RowCount() > 0);
    Action(kCommandUndoLastRun)->setEnabled(!IsRunBusy() && !m_scanning);
}

std::unique_ptr<QMenu> MainWindow::BuildScanMenu()
{
    UpdateMenuCommandStates();
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(Action(kCommandStartScan));
    menu->addAction(Action(kCommandPauseScan));
    menu->addAction(Action(kCommandStopScan));
    menu->addSeparator();
    menu->addAction(Action(kCommandClearList));
    menu->addSeparator();
    menu->addAction(Action(kCommandUndoLastRun));
    return menu;
}

std::unique_ptr<QMenu> MainWindow::BuildAboutMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(Action(kCommandAbout));
    menu->addSeparator();
    menu->addAction(Action(kCommandHomePage));
    menu->addAction(Action(kCommandSupport));
    menu->addSeparator();
    menu->addAction(Action(kCommandCheckUpdates));
    return menu;
}

void MainWindow::ShowMenuBelow(QMenu& menu, QWidget* button)
{
    activateWindow();
    const QSize size = menu.sizeHint();
    // The chosen action triggers its command itself.
    menu.exec(button->mapToGlobal(QPoint(button->width() / 2 - size.width() / 2, button->height())));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/mainwindow.h"

#include "controls/headerband.h"
#include "controls/imagebutton.h"
#include "controls/messageboxes.h"
#include "controls/statusline.h"
#include "mainwindow/archivelistview.h"
#include "mainwindow/startcommandline.h"
#include "runs/scanrun.h"
#include "shell/aboutdialog.h"
#include "shell/helptopics.h"
#include "shell/helpwindow.h"
#include "shell/shellresources.h"
#include "shell/splashscreen.h"
#include "shell/trayicon.h"
#include "update/updatecheck.h"
#include "util/appinfo.h"
#include "util/logicalorder.h"
#include "util/messagepump.h"
#include "util/textformat.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One button of the row: its command, its picture and its untranslated tip. A null tip is built at
// run time by SetButtonTips.
struct ButtonInfo
{
    int command;
    ButtonImage image;
    const char* tip;
};

// In the order of the row, left to right; this is also the tab order.
const ButtonInfo kButtons[] = {
    { MainWindow::kCommandBrowse, ButtonImage::Browse,
        QT_TRANSLATE_NOOP("MainWindow", "Choose Source Folder") },
    { MainWindow::kCommandScanMenu, ButtonImage::Scan,
        QT_TRANSLATE_NOOP("MainWindow", "Scan Source Folder") },
    { MainWindow::kCommandGo, ButtonImage::Go, QT_TRANSLATE_NOOP("MainWindow", "Start Processing") },
    { MainWindow::kCommandPause, ButtonImage::Pause, QT_TRANSLATE_NOOP("MainWindow", "Pause Processing") },
    { MainWindow::kCommandStop, ButtonImage::Stop, QT_TRANSLATE_NOOP("MainWindow", "Stop Processing") },
    { MainWindow::kCommandOptions, ButtonImage::Options,
        QT_TRANSLATE_NOOP("MainWindow", "Configure Options") },
    { MainWindow::kCommandAboutMenu, ButtonImage::About, QT_TRANSLATE_NOOP("MainWindow", "Show About...") },
    { MainWindow::kCommandHelp, ButtonImage::Help, QT_TRANSLATE_NOOP("MainWindow", "Show Help File") },
    { MainWindow::kCommandExit, ButtonImage::Exit, nullptr },
};

// An empty path never counts as a folder.
bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

// A runDialog hook in the setup takes the place of exec, so dialogs can be run without blocking.
int MainWindow::RunModal(QDialog& dialog)
{
    if (m_setup.runDialog)
        return m_setup.runDialog(dialog);
    return dialog.exec();
}

// The setup's message service wins when one is given; otherwise the desktop one is used.
MessageBoxService& MainWindow::Boxes()
{
    return m_setup.messageBoxes ? *m_setup.messageBoxes : m_desktopBoxes;
}

void MainWindow::BuildControls()
{
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(3);
    m_header = new HeaderBand(this);
    outer->addWidget(m_header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 10);
    body->setSpacing(9);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(0);
    auto* label = new QLabel(tr("&Source Folder:"), this);
    m_sourceBox = new QComboBox(this);
    m_sourceBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_sourceBox->setMinimumContentsLength(20);
    m_sourceBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A folder can be typed or pasted, with completion over the folders on disk.
    m_sourceBox->setEditable(true);
    m_sourceBox->setInsertPolicy(QComboBox::NoInsert);
    // An empty root path makes the model cover the whole file system; only folders, hidden ones
    // included, are offered for completion.
    auto* folders = new QFileSystemModel(m_sourceBox);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folders->setRootPath(QString());
    auto* completer = new QCompleter(folders, m_sourceBox);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_sourceBox->setCompleter(completer);
    // Dropped folders go to the window, not into the text.
    m_sourceBox->lineEdit()->setAcceptDrops(false);
    label->setBuddy(m_sourceBox);
    row->addWidget(label);
    row->addSpacing(6);
    row->addWidget(m_sourceBox, 1);
    row->addSpacing(12);

    int position = 0;
    for (const ButtonInfo& info : kButtons) {
        // Gaps: Browse 4 Scan, 12, Go 2 Pause 2 Stop, 12, Options 4 About 4 Help 4 Exit.
        if (position == 2 || position == 5)
            row->addSpacing(12);
        else if (position == 3 || position == 4)
            row->addSpacing(2);
        else if (position != 0)
            row->addSpacing(4);
        QAction* action = Action(info.command);
        action->setIcon(ImageButton::ImageIcon(info.image));
        auto* button = new ImageButton(info.image, action->text(), this);
        button->SetAction(action);
        button->setFocusPolicy(Qt::StrongFocus);
        button->SetMenuArrow(info.command == kCommandScanMenu || info.command == kCommandAboutMenu);
        // Buttons are stored by their command's offset from kCommandScanMenu, the same offset
        // Button() reads.
        m_buttons[info.command - kCommandScanMenu] = button;
        row->addWidget(button);
        ++position;
    }
    body->addLayout(row);

    m_list = new ArchiveListView(m_settings, m_catalogue, this);
    m_list->SetLauncher(m_setup.launcher);
    body->addWidget(m_list, 1);
    m_status = new StatusLine(this);
    body->addWidget(m_status);
    // The progress of a scan or unpack run, under the status line while it goes.
    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(true);
    m_progressBar->hide();
    body->addWidget(m_progressBar);
    outer->addLayout(body, 1);

    // The grip is sized to its hint here and is not put in any layout.
    m_grip = new QSizeGrip(this);
    m_grip->resize(m_grip->sizeHint());

    m_list->SetStatusLine(m_status);
    connect(m_list, &CheckListView::updateControlsRequested, this, &MainWindow::UpdateControls);
    connect(m_list, &ArchiveListView::clearListRequested, this, [this] { RunCommand(kCommandClearList); });
    connect(m_list, &ArchiveListView::nameEncodingChosen, this, &MainWindow::ChooseNameEncoding);
    connect(m_list, &ArchiveListView::fillingChanged, this, [this](bool filling) {
        // Filling the list after a scan counts as the scan's end; a rebuild
        // for a filter change does not.
        m_scanFinishing = filling || m_inEndOfScan;
        UpdateControls();
    });
    // Ignored while the box is filled or selected from code (m_updatesSuppressed) and before
    // Initialise ends. Otherwise typed text becomes the source folder.
    connect(m_sourceBox, &QComboBox::currentTextChanged, this, [this] {
        if (m_updatesSuppressed || !m_initialised)
            return;
        TransferFromControls();
        UpdateControls();
    });
    // Enter in the box scans the folder typed there.
    connect(m_sourceBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // The same guards as ScanFolder, plus an existing folder, so Enter on a bad path does
        // nothing.
        if (!IsRunBusy() && !m_scanFinishing && ScanMenuFolderExists())
            ScanFolder(m_sourceBox->currentText());
    });
    setAcceptDrops(true);
}

// Order matters: settings are read first, since everything after uses them, and m_initialised is
// set last, so UpdateControls and the box's text signal do nothing until the window is complete.
void MainWindow::Initialise()
{
    setWindowTitle(kAppDisplayName);
    m_status->SetState(kStateInitializing);

    m_status->SetText(tr("Application Settings"));
    m_settings.StartUp();

    if (m_setup.allowSplash)
        SplashScreen::ShowSplashScreen(m_settings.ShowSplashscreen(), this);

    m_status->SetText(tr("Source Paths"));
    FillSourceBox();

    m_status->SetText(tr("Application Settings"));
    m_taskbar.Create(m_setup.taskbarSink ? m_setup.taskbarSink : TaskbarProgress::LauncherEntrySink());

    // The last location is used only if it is still a folder; otherwise the default location is
    // used.
    m_sourceFolder = m_settings.LastLocationPath();
    if (!FolderExists(m_sourceFolder))
        m_sourceFolder = m_settings.DefaultLocation();
    SelectFolderInBox(m_sourceFolder);

    // Read once: each reading decodes every size of the picture.
    const QIcon programIcon = ProgramIcon();
    m_header->SetPicture(programIcon);
    m_header->SetTitle(HeaderBand::QuickStartTitle());
    m_header->SetRichText(HeaderBand::QuickStartText());

    setWindowIcon(programIcon);

    m_status->SetText(tr("User Interface"));
    SetButtonTips();
    m_list->SetupColumns();
    m_list->SetSourceFolder(m_sourceFolder);

    // The tray icon is built with the setup's tray factory; whether it shows at once follows the
    // AlwaysShowIcon setting.
    m_tray = std::make_unique<TrayIcon>(m_setup.trayFactory);
    m_tray->Create(programIcon);
    if (m_settings.AlwaysShowIcon())
        m_tray->Show();
    m_tray->SetMenuActions({ Action(kCommandTrayShow), nullptr, Action(kCommandTrayOptions),
                               Action(kCommandTrayAbout), nullptr, Action(kCommandTrayExit) },
        Action(kCommandTrayShow));

    // The window never opens larger than the screen's free area (a scaled
    // desktop may have less room than the usual minimum), centred on it.
    QSize wanted = m_settings.IsZoomed()
        ? QSize(kMinimumWidth, kMinimumHeight)
        : QSize(m_settings.WindowWidth(), m_settings.WindowHeight()).expandedTo(minimumSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The title bar and borders the window manager adds must fit too.
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        // Example: available area 1280x720, border 4 and title bar 30 give a frame of 8x38 and
        // room for 1272x682. A wanted size of 1400x800 shrinks to 1272x682 and is placed at x =
        // (1280 - 1272 - 8) / 2 = 0.
        const QSize frame(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
        // Kept at least 1x1, so bounding by it never gives an empty or negative size.
        const QSize room = (area.size() - frame).expandedTo(QSize(1, 1));
        setMinimumSize(minimumSize().boundedTo(room));
        wanted = wanted.boundedTo(room);
        resize(wanted);
        move(area.x() + (area.width() - wanted.width() - frame.width()) / 2,
            area.y() + (area.height() - wanted.height() - frame.height()) / 2);
    } else {
        resize(wanted);
    }
    // A window left maximised opens maximised again.
    if (m_settings.IsZoomed())
        setWindowState(windowState() | Qt::WindowMaximized);

    m_status->SetState(kStateReady);
    m_status->ClearTexts();
    m_initialised = true;
    UpdateControls();
}

// Only history folders that still exist and are not yet listed are added. Each addition also
// becomes current, and Initialise then selects the real source folder. Suppression keeps the text
// signal from treating this as typing.
void MainWindow::FillSourceBox()
{
    m_updatesSuppressed = true;
    for (const QString& path : m_settings.History()) {
        if (m_sourceBox->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0 && FolderExists(path))
            SelectFolderInBox(path);
    }
    m_updatesSuppressed = false;
}

// An empty folder is ignored. A folder already present is only selected.
void MainWindow::SelectFolderInBox(const QString& folder)
{
    if (folder.isEmpty())
        return;
    int index = m_sourceBox->findText(folder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        // The box is kept in logical order.
        index = 0;
        // Example: with "/a" and "/c" in the box, "/b" stops at index 1 and goes between them.
        while (index < m_sourceBox->count() && CompareLogical(m_sourceBox->itemText(index), folder) < 0)
            ++index;
        m_sourceBox->insertItem(index, folder);
    }
    // The earlier flag is restored instead of cleared, so a call made from FillSourceBox leaves
    // its suppression on.
    const bool suppressed = m_updatesSuppressed;
    m_updatesSuppressed = true;
    m_sourceBox->setCurrentIndex(index);
    m_updatesSuppressed = suppressed;
}

QString MainWindow::FolderOfText(const QString& text)
{
    QString folder = text.trimmed();
    if (folder.isEmpty())
        return QString();
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        folder = QDir::homePath() + folder.mid(1);
    if (folder.startsWith(QLatin1String("file://")))
        folder = QUrl(folder).toLocalFile();
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

void MainWindow::TransferFromControls()
{
    // The folder of a run stays the folder it was started with.
    if (IsRunBusy() || m_scanFinishing)
        return;
    // Text that is empty once trimmed leaves the source folder as it was.
    const QString folder = FolderOfText(m_sourceBox->currentText());
    if (!folder.isEmpty())
        m_sourceFolder = folder;
}

// Gives a folder only for a drop of exactly one local URL that names an existing folder; anything
// else gives empty.
QString MainWindow::FolderFromDrop(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return QString();
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return QString();
    const QString path = QDir::cleanPath(url.toLocalFile());
    return FolderExists(path) ? path : QString();
}

// Refused while a run or the end of a scan is in progress, or when the text names no folder.
// Otherwise the folder is stored, added to history, selected in the box and controls are updated
// before the scan starts.
void MainWindow::ScanFolder(const QString& text)
{
    const QString folder = FolderOfText(text);
    if (IsRunBusy() || m_scanFinishing || !FolderExists(folder))
        return;
    m_sourceFolder = folder;
    m_settings.AddToHistory(m_sourceFolder);
    SelectFolderInBox(m_sourceFolder);
    UpdateControls();
    StartScanCommand();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // The same tests as dropEvent, so a drop that would be refused shows as refused while
    // dragging.
    if (!IsRunBusy() && !m_scanFinishing && !FolderFromDrop(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString folder = FolderFromDrop(event->mimeData());
    if (folder.isEmpty() || IsRunBusy() || m_scanFinishing) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The scan runs once the drop is done, so the dragging program is not held.
    QTimer::singleShot(0, this, [this, folder] { ScanFolder(folder); });
}

QString MainWindow::SourceFolder() const
{
    return m_sourceFolder;
}

int MainWindow::Filter() const
{
    return m_list->CurrentFilter();
}

// Commands outside kCommandScanMenu..kCommandExit have no button, and null is returned.
ImageButton* MainWindow::Button(int command) const
{
    if (command < kCommandScanMenu || command > kCommandExit)
        return nullptr;
    return m_buttons[command - kCommandScanMenu];
}

void MainWindow::SetButtonTips()
{
    // Tips are always set; the setting only decides whether they are shown.
    const bool shown = m_settings.ShowTooltips();
    for (const ButtonInfo& info : kButtons) {
        QString tip = info.tip ? tr(info.tip) : QString();
        // While an unpack run is paused, Go resumes it, so its tip says so.
        if (info.command == kCommandGo && IsUnpackPaused())
            tip = tr("Resume Processing");
        if (info.command == kCommandExit)
            tip = tr("Exit '%1'").arg(kAppDisplayName);
        Button(info.command)->SetTip(tip, shown);
    }
}

bool MainWindow::ScanMenuFolderExists() const
{
    return FolderExists(FolderOfText(m_sourceBox->currentText()));
}

// Before Initialise, nothing is done; while closing, only the tips are refreshed. Otherwise
// exactly one of three states applies (scanning, unpacking or idle), and m_scanFinishing greys out
// nearly everything while a scan's results are filled in.
void MainWindow::UpdateControls()
{
    if (!m_initialised)
        return;
    if (m_closing) {
        SetButtonTips();
        return;
    }
    // A scan run that is still searching counts as scanning even when m_scanning is false, and a
    // scan hides any unpack state.
    const bool searching = m_scanRun->GetState() == ScanRun::State::Searching;
    const bool scanning = m_scanning || searching;
    const bool unpacking = m_unpack && !scanning;
    const bool idle = !scanning && !unpacking;
    const bool finishing = m_scanFinishing;

    bool box = true, browse = true, scanMenu = true, go = false, pause = false, stop = false;
    bool exit = true, list = true;
    // Exit stays available during a run: it asks to stop the run first.
    if (scanning) {
        box = browse = list = false;
        scanMenu = !finishing;
        exit = !finishing;
    } else if (unpacking) {
        // Once the run has ended (its results shown), nothing is left to pause or stop.
        const bool ended = m_inEndOfUnpack;
        box = browse = scanMenu = false;
        go = IsUnpackPaused() && !ended;
        pause = !IsUnpackPaused() && !ended;
        stop = !ended;
        exit = !ended;
    } else {
        browse = !finishing;
        scanMenu = ScanMenuFolderExists() && !finishing;
        // Go needs at least one checked row.
        go = m_list->CheckedRowCount() > 0 && !finishing;
        exit = !finishing;
    }
    m_sourceBox->setEnabled(box);
    Action(kCommandBrowse)->setEnabled(browse);
    Action(kCommandScanMenu)->setEnabled(scanMenu);
    Action(kCommandGo)->setEnabled(go);
    Action(kCommandPause)->setEnabled(pause);
    Action(kCommandStop)->setEnabled(stop);
    Action(kCommandOptions)->setEnabled(idle && !finishing);
    Action(kCommandExit)->setEnabled(exit);
    // The tray offers only Show while a run goes.
    for (const int command : { kCommandTrayOptions, kCommandTrayAbout, kCommandTrayExit })
        Action(command)->setEnabled(idle);
    UpdateMenuCommandStates();
    m_list->setEnabled(list);

    // Status texts are redone only when idle and when neither this window nor the list is filling
    // in rows.
    if (idle && !m_updatesSuppressed && !m_list->UpdatesSuppressed())
        CheckedSelectionText();
    SetButtonTips();
}

// The second text shows the checked rows over all rows, with photo count and bytes. The first text
// explains why Scan is greyed out when the list is empty and the box names no folder, or else
// gives the found count together with the count the filter hides. With no archives found and a
// usable folder, the first text stays as it was.
void MainWindow::CheckedSelectionText()
{
    const ArchiveListView::CheckedSummary totals = m_list->CheckedTotals();
    if (totals.rows > 0) {
        m_status->SetSecondText(
            tr("%1 / %2 Selected (%3 / %4)")
                .arg(FormatCount(totals.rows),
                    tr("%1 Archive(s)", "", m_list->RowCount()).arg(FormatCount(m_list->RowCount())),
                    tr("%1 Photo(s)", "", PluralCount(totals.photos)).arg(FormatCount(totals.photos)),
                    FormatByteSize(totals.photoBytes)));
    } else {
        m_status->ClearTexts();
    }
    const int found = m_catalogue.CountNotRemoved();
    if (m_list->RowCount() == 0 && !ScanMenuFolderExists()) {
        // Say why Scan is greyed out, and what it needs.
        const QString shown = m_sourceBox->currentText().trimmed();
        m_status->SetText(shown.isEmpty() ? tr("Choose a folder: Browse, type a path or drop a folder here.")
                                          : tr("No such folder - choose one with Browse, type or drop one."));
    } else if (found > 0) {
        QString text = tr("Photo Archives Found: %1").arg(FormatCount(found));
        if (m_list->CurrentFilter() == ArchiveListView::kFilterZip)
            text += tr(" (%1 RAR Archives not shown)").arg(FormatCount(m_catalogue.GetRarCount()));
        else if (m_list->CurrentFilter() == ArchiveListView::kFilterRar)
            text += tr(" (%1 ZIP Archives not shown)").arg(FormatCount(m_catalogue.GetZipCount()));
        m_status->SetText(text);
    }
}

bool MainWindow::Confirm(int kind, const QString& text)
{
    // A rescan is always asked with OK/Cancel; no setting can turn it off.
    if (kind == kConfirmRescan)
        return Boxes().AskOkCancel(this, text);

    bool asked = true;
    switch (kind) {
    case kConfirmExit:
        asked = m_settings.ConfirmExit();
        break;
    case kConfirmCancelProcessing:
        asked = m_settings.ConfirmCancelProcessing();
        break;
    case kConfirmCancelScanning:
        asked = m_settings.ConfirmCancelScanning();
        break;
    case kConfirmDeleteArchive:
        asked = m_settings.ConfirmDeleteArchive();
        break;
    // Unknown kinds are refused without asking.
    default:
        return false;
    }
    // When the setting says not to ask, the answer is yes.
    if (!asked)
        return true;
    // A window hidden in the tray is shown first, so the question has a visible parent.
    if (isHidden())
        show();
    const ConfirmAnswer answer = Boxes().AskYesNo(this, text, true);
    // "Don't ask again" turns the setting off whatever the answer, and it is saved at once. The
    // default branch can only be the delete-archive kind, since other kinds returned earlier.
    if (answer.dontAskAgain) {
        switch (kind) {
        case kConfirmExit:
            m_settings.SetConfirmExit(false);
            break;
        case kConfirmCancelProcessing:
            m_settings.SetConfirmCancelProcessing(false);
            break;
        case kConfirmCancelScanning:
            m_settings.SetConfirmCancelScanning(false);
            break;
        default:
            m_settings.SetConfirmDeleteArchive(false);
            break;
        }
        m_settings.Save();
    }
    return answer.yes;
}

void MainWindow::Inform(const QString& text)
{
    Boxes().Inform(this, text);
}

// The service's answer is returned as it stands; moreToCome is passed to it so the box can offer
// choices for the archives still to come.
int MainWindow::AskDeleteArchiveBox(const QString& text, bool moreToCome)
{
    return Boxes().AskDelete(this, text, moreToCome);
}

void MainWindow::Browse()
{
    const QString title = tr("Choose the location to scan.");
    // A pickFolder hook in the setup replaces the desktop dialog. A cancelled pick gives empty
    // text and nothing changes.
    const QString picked = m_setup.pickFolder
        ? m_setup.pickFolder(this, title, m_sourceFolder)
        : QFileDialog::getExistingDirectory(this, title, m_sourceFolder, QFileDialog::ShowDirsOnly);
    if (picked.isEmpty())
        return;
    m_sourceFolder = QDir::cleanPath(QFileInfo(picked).absoluteFilePath());
    // The status shows the chosen folder in the scanning state before the scan starts; history is
    // saved at once.
    m_status->SetState(kStateScanning);
    m_status->SetText(m_sourceFolder);
    m_settings.AddToHistory(m_sourceFolder);
    m_settings.Save();
    PumpPendingMessages();
    // The box selects the folder only if it exists, but the scan is still started.
    if (FolderExists(m_sourceFolder))
        SelectFolderInBox(m_sourceFolder);
    WaitWithMessages(3);
    UpdateControls();
    StartScanCommand();
}

void MainWindow::ClearList()
{
    // The list's own suppression and its painting are off while all rows go, so their removal
    // neither repaints nor asks for control updates row by row; UpdateControls runs once at the
    // end.
    m_list->SetUpdatesSuppressed(true);
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllRows();
    m_list->ForgetResults();
    m_list->setUpdatesEnabled(true);
    m_list->SetUpdatesSuppressed(false);
    m_catalogue.Clear();
    m_catalogue.Reset();
    UpdateControls();
}

void MainWindow::About()
{
    AboutDialog about(this);
    RunModal(about);
}

void MainWindow::Help()
{
    HelpWindow::ShowHelp(kHelpIndexTopic, this);
}

void MainWindow::CheckUpdates()
{
    // The server may take some seconds to answer: the user sees that it is asked.
    const int state = m_status->State();
    const QString text = m_status->Text();
    m_status->SetText(tr("Checking for updates..."));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The busy cursor is removed while a question box is up and restored after it, so the user
    // does not see a busy pointer over the box.
    const UpdateCheckResult result = CheckForUpdates([this](const UpdateCheckResult& question) {
        QApplication::restoreOverrideCursor();
        const bool yes = Boxes().AskYesNo(this, question.message, false).yes;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        return yes;
    });
    QApplication::restoreOverrideCursor();
    m_status->SetState(state);
    m_status->SetText(text);
    // The result's message is shown for every kind except NewVersion.
    if (result.kind != UpdateCheckResult::Kind::NewVersion)
        Inform(result.message);
}

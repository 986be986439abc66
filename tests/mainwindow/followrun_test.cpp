// SPDX-License-Identifier: GPL-3.0-or-later
// Following a run in the window: the progress bar, the Result cell of the
// archive being unpacked, the title of a minimised window, Open Folder, and
// the window's fit on the screen.

#include "catalogue/cxarchivelist.h"
#include "controls/imagebutton.h"
#include "controls/statusline.h"
#include "fixtures/gui/scriptedmessageboxes.h"
#include "fixtures/imagebuilder.h"
#include "fixtures/recordinglauncher.h"
#include "fixtures/zipbuilder.h"
#include "mainwindow/archivelistview.h"
#include "mainwindow/archiveoutcome.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowtesthelpers.h"
#include "reports/gui/unpackresultsdialog.h"
#include "settings/cxsettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A launcher that records what it was asked to open and answers as told.
class AnsweringLauncher : public RecordingLauncher
{
public:
    bool OpenWithDefault(const QString& path) override
    {
        RecordingLauncher::OpenWithDefault(path);
        return answer;
    }
    bool answer = true;
};

class FollowRunTest : public WindowTestBase
{
protected:
    // A held worker is let go before the window waits for it.
    void TearDown() override
    {
        Release();
        m_window.reset();
    }

    MainWindow* MakeWindow()
    {
        MainWindow::Setup setup = TestWindowSetup(m_paths, &m_boxes, m_photos);
        setup.launcher = &m_launcher;
        setup.runDialog = [this](QDialog& dialog) {
            if (auto* results = dynamic_cast<UnpackResultsDialog*>(&dialog); results && m_onUnpackResults)
                m_onUnpackResults(*results);
            return int(QDialog::Rejected);
        };
        // An archive named in m_holdAt waits, as its reading begins, until
        // the test lets it go: the window's state can be looked at meanwhile.
        setup.openArchive = [this](const QString& path, ArchiveError& error, const QString& encoding) {
            if (!m_holdAt.isEmpty() && path == m_holdAt) {
                m_held = true;
                while (!m_released)
                    std::this_thread::yield();
            }
            return OpenArchive(path, error, encoding);
        };
        Release();
        m_window = std::make_unique<MainWindow>(setup);
        QObject::connect(m_window.get(), &MainWindow::scanEnded, [this] { ++m_scansEnded; });
        QObject::connect(m_window.get(), &MainWindow::unpackEnded, [this] { ++m_unpacksEnded; });
        m_window->show();
        return m_window.get();
    }

    bool Scan(MainWindow& window)
    {
        const int before = m_scansEnded;
        window.RunCommand(MainWindow::kCommandBrowse);
        return ProcessUntil([&] { return m_scansEnded > before; });
    }

    // Holds the next reading of path until Release.
    void HoldAt(const QString& path)
    {
        m_released = false;
        m_held = false;
        m_holdAt = path;
    }
    void Release()
    {
        m_holdAt.clear();
        m_released = true;
    }

    int RowOf(MainWindow& window, const QString& path)
    {
        return window.List()->FindRow(window.Catalogue().Find(path));
    }
    QString ResultCell(MainWindow& window, const QString& path)
    {
        return window.List()->CellText(RowOf(window, path), ArchiveListView::kColumnResult);
    }
    QString PathOfRow(MainWindow& window, int row)
    {
        return window.Catalogue().At(window.List()->GetRowValue(row))->GetPath();
    }

    ScriptedMessageBoxService m_boxes;
    AnsweringLauncher m_launcher;
    std::function<void(UnpackResultsDialog&)> m_onUnpackResults;
    QString m_holdAt;
    std::atomic<bool> m_held { false };
    std::atomic<bool> m_released { true };
    int m_scansEnded = 0;
    int m_unpacksEnded = 0;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(FollowRunTest, TheScanShowsArchivesExaminedOfFound)
{
    const QStringList archives = MakeArchives(3);
    MainWindow* window = MakeWindow();
    HoldAt(archives[1]);
    window->RunCommand(MainWindow::kCommandBrowse);
    EXPECT_TRUE(window->ProgressBar()->isVisible());
    ASSERT_TRUE(ProcessUntil([&] { return m_held.load(); }));
    // The search is over: the bar counts the archives it found.
    ASSERT_TRUE(ProcessUntil([&] { return window->ProgressBar()->maximum() == 3; }));
    const QString text = window->ProgressBar()->format();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Examined [0-2] of 3 archives$"))))
        << text.toStdString();
    Release();
    ASSERT_TRUE(ProcessUntil([&] { return m_scansEnded == 1; }));
    EXPECT_FALSE(window->ProgressBar()->isVisible()) << "the bar goes with the scan";
}

// While the second of three archives is read: the first is done, the second
// shows its photos done, the third waits; the bar counts the first's photos
// and a minimised window shows the percentage in its title. At the end every
// cell shows a result.
TEST_F(FollowRunTest, TheRowsAndTheBarFollowTheUnpackRun)
{
    MakeArchives(3);
    MainWindow* window = MakeWindow();
    ASSERT_TRUE(Scan(*window));
    const QString first = PathOfRow(*window, 0), second = PathOfRow(*window, 1),
                  third = PathOfRow(*window, 2);
    HoldAt(second);
    window->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_held.load(); }));
    ASSERT_TRUE(ProcessUntil([&] { return ResultCell(*window, first) == QStringLiteral("Done"); }));

    EXPECT_EQ(ResultCell(*window, second), QStringLiteral("0/2 photos"));
    EXPECT_EQ(ResultCell(*window, third), QStringLiteral("Waiting"));
    EXPECT_TRUE(window->ProgressBar()->isVisible());
    EXPECT_EQ(window->ProgressBar()->value(), 33);
    EXPECT_TRUE(
        window->ProgressBar()->format().startsWith(QStringLiteral("%p% - 1 of 3 archives, 2 of 6 photos, ")))
        << window->ProgressBar()->format().toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pictrove"));
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("33% - Pictrove"));
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pictrove"));

    Release();
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));
    for (const QString& path : { first, second, third })
        EXPECT_EQ(ResultCell(*window, path), QStringLiteral("Extracted")) << path.toStdString();
    EXPECT_FALSE(window->ProgressBar()->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pictrove"));
}

// Archives that end between two of the window's progress reports are all
// shown done, not only the one shown working before.
TEST_F(FollowRunTest, ArchivesFinishedBetweenReportsAllShowDone)
{
    MakeArchives(4);
    MainWindow* window = MakeWindow();
    ASSERT_TRUE(Scan(*window));
    QStringList paths;
    for (int row = 0; row < 4; ++row)
        paths << PathOfRow(*window, row);
    HoldAt(paths[3]);
    window->RunCommand(MainWindow::kCommandGo);
    // The window takes no events until the worker waits at the last archive,
    // so the first three end between two reports.
    while (!m_held.load())
        std::this_thread::yield();
    ASSERT_TRUE(ProcessUntil([&] { return ResultCell(*window, paths[3]) == QStringLiteral("0/2 photos"); }));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ResultCell(*window, paths[i]), QStringLiteral("Done")) << paths[i].toStdString();
    Release();
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));
}

// A run stopped on its second archive: the archives it never reached show no
// run status any more.
TEST_F(FollowRunTest, AStoppedRunLeavesNoRunStatusBehind)
{
    MakeArchives(3);
    MainWindow* window = MakeWindow();
    ASSERT_TRUE(Scan(*window));
    const QString second = PathOfRow(*window, 1), third = PathOfRow(*window, 2);
    HoldAt(second);
    window->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_held.load(); }));
    ASSERT_TRUE(ProcessUntil([&] { return ResultCell(*window, second).endsWith("photos"); }));
    // The worker is held at the second archive's start while Pause takes
    // effect, so it stops there.
    window->RunCommand(MainWindow::kCommandPause);
    Release();
    ASSERT_TRUE(ProcessUntil([&] { return window->IsUnpackPaused(); }));
    m_boxes.ScriptYesNo(true);
    window->RunCommand(MainWindow::kCommandStop);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));

    EXPECT_EQ(ResultCell(*window, PathOfRow(*window, 0)), QStringLiteral("Extracted"));
    EXPECT_NE(ResultCell(*window, second), QStringLiteral("Done"));
    EXPECT_FALSE(ResultCell(*window, second).endsWith(QStringLiteral("photos")));
    EXPECT_EQ(ResultCell(*window, third), QString()) << "the run never came to it";
}

// While the results are up, the run is over: Pause and Stop do not look usable.
TEST_F(FollowRunTest, PauseAndStopAreOffBehindTheResults)
{
    MakeArchives(1);
    MainWindow* window = MakeWindow();
    ASSERT_TRUE(Scan(*window));
    bool pause = true, stop = true, shown = false;
    m_onUnpackResults = [&](UnpackResultsDialog&) {
        shown = true;
        pause = window->Button(MainWindow::kCommandPause)->isEnabled();
        stop = window->Button(MainWindow::kCommandStop)->isEnabled();
    };
    window->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));
    ASSERT_TRUE(shown);
    EXPECT_FALSE(pause);
    EXPECT_FALSE(stop);
}

// Open Folder in the results opens the folder that holds every folder the
// run's photos went to; a row's Open Folder opens its archive's folder.
TEST_F(FollowRunTest, OpenFolderOpensWhereThePhotosWent)
{
    const struct
    {
        int archives;
        QString folder; // below the photos folder
    } cases[] = {
        { 1, QStringLiteral("/Album 1") },
        { 2, QString() },
    };
    for (const auto& c : cases) {
        QDir(m_photos).removeRecursively();
        QDir().mkpath(m_photos);
        m_unpacksEnded = 0;
        m_launcher.requests.clear();
        MakeArchives(c.archives);
        MainWindow* window = MakeWindow();
        ASSERT_TRUE(Scan(*window));
        {
            std::unique_ptr<QMenu> menu = window->List()->BuildContextMenu();
            for (QAction* action : menu->actions()) {
                if (action->data().toInt() == ArchiveListView::kCommandOpenFolder) {
                    EXPECT_FALSE(action->isEnabled()) << "nothing was unpacked yet";
                }
            }
        }
        m_onUnpackResults = [](UnpackResultsDialog& results) {
            auto* open = results.findChild<QPushButton*>(QStringLiteral("openFolder"));
            ASSERT_NE(open, nullptr);
            open->click();
        };
        window->RunCommand(MainWindow::kCommandGo);
        ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));
        EXPECT_EQ(m_launcher.requests, QStringList { QStringLiteral("open ") + m_photos + c.folder });

        m_launcher.requests.clear();
        window->List()->setCurrentItem(window->List()->topLevelItem(0));
        window->List()->RunCommand(ArchiveListView::kCommandOpenFolder);
        EXPECT_EQ(m_launcher.requests,
            QStringList { QStringLiteral("open ") + QFileInfo(PathOfRow(*window, 0)).absolutePath() });
    }
}

TEST_F(FollowRunTest, OpenFolderWithoutAFileManagerSaysSo)
{
    MakeArchives(1);
    MainWindow* window = MakeWindow();
    ASSERT_TRUE(Scan(*window));
    m_launcher.answer = false;
    QString notice;
    m_onUnpackResults = [&](UnpackResultsDialog& results) {
        results.findChild<QPushButton*>(QStringLiteral("openFolder"))->click();
        if (auto* box = results.findChild<QMessageBox*>())
            notice = box->text();
    };
    window->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));
    EXPECT_EQ(notice, QStringLiteral("No file manager could be started to show\n") + m_photos + "/Album 1");
}

// The list as an 864-pixel window holds it: every title whole, the dates and
// verdicts whole, a ZIP archive's type and a size in KB, MB or GB whole, and
// no column pushed out of sight; the name takes the rest.
TEST(ListLayout, AtTheLeastWindowWidthEveryTitleAndVerdictShowsWhole)
{
    const struct
    {
        ArchiveNameDisplay names;
        ExtractTarget extractTo;
        bool withResults;
    } cases[] = {
        { ArchiveNameDisplay::FileName, ExtractTarget::Analysis, false },
        { ArchiveNameDisplay::FullPath, ExtractTarget::Analysis, true },
        { ArchiveNameDisplay::RelativePath, ExtractTarget::Folder, true },
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        CXSettings settings(SettingsPathsBelow(home), CXSettings::Access::ReadOnly);
        settings.SetDisplayArchiveNameAs(c.names);
        settings.SetExtractTo(c.extractTo);
        CXArchiveList catalogue;
        const char* const names[]
            = { "A rather long folder name/Holiday pictures of the whole summer.zip", "b.rar", "c.zip" };
        const quint64 photoBytes[] = { 1000, 256'000'000, 1'632'087'572 };
        int n = 0;
        for (const char* name : names) {
            const QString path = home.path() + QStringLiteral("/Photos/") + QString::fromUtf8(name);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
            file.close();
            CXArchiveFile record(path);
            record.SetPhotos(10000);
            record.SetPhotoBytes(photoBytes[n]);
            record.SetExtractTo(n % 2 ? ExtractTarget::Here : ExtractTarget::Folder);
            catalogue.Add(record);
            ++n;
        }
        ArchiveListView list(settings, catalogue);
        list.SetSourceFolder(home.path() + QStringLiteral("/Photos"));
        list.SetupColumns();
        // The window's body margins take 16 pixels of its width.
        list.resize(MainWindow::kMinimumWidth - 16, 300);
        list.show();
        list.RebuildList(true);
        if (c.withResults) {
            ArchiveOutcome outcome;
            outcome.kind = ArchiveOutcome::Kind::ExtractedWithErrors;
            outcome.text = QStringLiteral("Extracted with errors");
            for (int index = 0; index < catalogue.Count(); ++index)
                list.ShowUnpackResult(index, outcome);
        }
        list.AutoSizeNameColumn();

        const QHeaderView* header = list.header();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        int total = 0;
        for (int column = 0; column < list.columnCount(); ++column) {
            const int width = header->sectionSize(column);
            total += width;
            // The sorted column's arrow takes half the header's height and two margins.
            const int arrow
                = header->sortIndicatorSection() == column ? header->height() / 2 + 2 * margin : 0;
            EXPECT_LE(
                header->fontMetrics().horizontalAdvance(list.ColumnTitle(column)) + 2 * margin + arrow, width)
                << "title of column " << column << ": " << list.ColumnTitle(column).toStdString();
        }
        QString widths;
        for (int column = 0; column < list.columnCount(); ++column)
            widths += QStringLiteral(" %1").arg(list.columnWidth(column));
        EXPECT_LE(total, list.viewport()->width()) << "no column is out of sight:" << widths.toStdString();
        EXPECT_GE(list.columnWidth(ArchiveListView::kColumnName), 120);
        for (int row = 0; row < list.RowCount(); ++row) {
            for (const int column :
                { int(ArchiveListView::kColumnExtractTo), int(ArchiveListView::kColumnModified) }) {
                const QString text = list.CellText(row, column);
                EXPECT_LT(list.fontMetrics().horizontalAdvance(text), list.columnWidth(column))
                    << text.toStdString();
            }
            // With the default file names; a longer name title leaves no room for them.
            if (c.names != ArchiveNameDisplay::FileName)
                continue;
            for (const int column :
                { int(ArchiveListView::kColumnType), int(ArchiveListView::kColumnSize) }) {
                const QString text = list.CellText(row, column);
                if (text == QStringLiteral("RAR Archive") || text.endsWith(QStringLiteral(" bytes")))
                    continue;
                EXPECT_LT(list.fontMetrics().horizontalAdvance(text), list.columnWidth(column))
                    << text.toStdString();
            }
        }
    }
}

// The window never opens larger than the screen's free area, even where the
// area is smaller than its usual least size, and its status line and progress
// bar stay inside it.
TEST_F(FollowRunTest, TheWindowFitsTheScreenWithItsStatusLineInside)
{
    {
        CXSettings settings(m_paths);
        settings.StartUp();
        settings.SetWindowWidth(5000);
        settings.SetWindowHeight(4000);
        settings.Save();
    }
    MainWindow* window = MakeWindow();
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << "window " << window->geometry().x() << "," << window->geometry().y() << " "
        << window->geometry().width() << "x" << window->geometry().height() << " frame "
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " area " << area.x()
        << "," << area.y() << " " << area.width() << "x" << area.height();
    EXPECT_LE(window->minimumWidth(), area.width());
    EXPECT_LE(window->minimumHeight(), area.height());
    window->ProgressBar()->show();
    QCoreApplication::processEvents();
    for (QWidget* part :
        { static_cast<QWidget*>(window->Status()), static_cast<QWidget*>(window->ProgressBar()) }) {
        const QRect inWindow(part->mapTo(window, QPoint(0, 0)), part->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << part->metaObject()->className();
        EXPECT_GT(part->height(), 0);
    }
}

TEST(FolderOfManyFolders, IsTheDeepestFolderAboveThemAll)
{
    const struct
    {
        QStringList folders;
        QString common;
    } cases[] = {
        { {}, QString() },
        { { "/p/a/" }, "/p/a" },
        { { "/p/a", "/p/a" }, "/p/a" },
        { { "/p/a/x", "/p/a/y" }, "/p/a" },
        { { "/p/ab", "/p/a" }, "/p" },
        { { "/p/a/x", "/q" }, "/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonFolder(c.folders), c.common) << c.folders.join(',').toStdString();
}

} // namespace

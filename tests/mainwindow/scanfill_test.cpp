// SPDX-License-Identifier: GPL-3.0-or-later
// The window makes the rows of a scan's records while the scan goes on; the
// list it fills at the end must be the one made from the catalogue alone.

#include "archive/backends/archivebackends.h"
#include "controls/statusline.h"
#include "fixtures/gui/scriptedmessageboxes.h"
#include "mainwindow/archivelistview.h"
#include "mainwindowtesthelpers.h"

#include <QDateTime>
#include <QDialog>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

class ScanFillTest : public WindowTestBase
{
protected:
    // Archives in several folders: names that repeat across folders or
    // differ only in case, numbers the search orders otherwise than the
    // catalogue, archives that fail their test or hold no photo. Each has a
    // time and a photo count of its own, so that every order differs.
    void MakeTree()
    {
        const QByteArray photo = MakePhotoData(QStringLiteral("jpg"));
        const char* photoArchives[] = { "Trip/IMG.zip", "Home/IMG.zip", "Home/img.zip", "Home/Deep/a.zip",
            "Numbers/a9.zip", "Numbers/a10.zip", "Numbers/A2.zip", "loose.zip", "Trip/2019/x.zip" };
        int n = 0;
        for (const char* relative : photoArchives) {
            ++n;
            const QString path = m_photos + '/' + QString::fromLatin1(relative);
            QDir().mkpath(QFileInfo(path).path());
            ZipBuilder zip;
            for (int i = 0; i < n % 4 + 1; ++i)
                zip.File(QStringLiteral("p%1.jpg").arg(i), photo);
            ASSERT_TRUE(zip.Write(path)) << relative;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(QDateTime::fromSecsSinceEpoch(1600000000 + n * 86400 * (n % 2 ? 1 : -1)),
                QFileDevice::FileModificationTime);
        }
        m_photoArchives = n;
        ASSERT_TRUE(WriteFileBytes(m_photos + "/Home/broken.zip", "PK\x03\x04 not really a zip"));
        ZipBuilder texts;
        texts.File(QStringLiteral("readme.txt"), "hello");
        ASSERT_TRUE(texts.Write(m_photos + "/Trip/texts.zip"));
    }

    // Every row from top to bottom: its cells, value, check and tip.
    static QStringList Rows(const ArchiveListView& list)
    {
        QStringList rows;
        for (int row = 0; row < list.RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list.columnCount(); ++column)
                cells << list.CellText(row, column);
            cells << QString::number(list.GetRowValue(row)) << QString::number(list.IsRowChecked(row))
                  << list.topLevelItem(row)->toolTip(1);
            rows << cells.join('|');
        }
        return rows;
    }

    // Scans the Photos folder and waits for the end of the scan.
    static bool Scan(MainWindow& window)
    {
        bool ended = false;
        const QMetaObject::Connection connection
            = QObject::connect(&window, &MainWindow::scanEnded, [&] { ended = true; });
        window.RunCommand(MainWindow::kCommandBrowse);
        const bool done = ProcessUntil([&] { return ended; });
        QObject::disconnect(connection);
        return done;
    }

    MainWindow::Setup WindowSetup()
    {
        MainWindow::Setup setup = TestWindowSetup(m_paths, &m_boxes, m_photos);
        setup.runDialog = [](QDialog&) { return int(QDialog::Rejected); };
        return setup;
    }

    ScriptedMessageBoxService m_boxes;
    int m_photoArchives = 0;
};

TEST_F(ScanFillTest, RowsMadeDuringTheScanGiveTheListTheCatalogueGives)
{
    MakeTree();
    MainWindow window(WindowSetup());
    window.show();
    ArchiveListView& list = *window.List();
    int preparedAtFill = -1;
    QObject::connect(&list, &ArchiveListView::fillingChanged, [&](bool filling) {
        if (filling)
            preparedAtFill = list.PreparedRowCount();
    });

    const std::pair<int, bool> orders[] = { { ArchiveListView::kColumnName, true },
        { ArchiveListView::kColumnModified, false }, { ArchiveListView::kColumnSize, true } };
    for (const auto& [column, ascending] : orders) {
        SCOPED_TRACE(::testing::Message() << "column " << column << (ascending ? " up" : " down"));
        list.Sort(column, ascending);
        ASSERT_TRUE(Scan(window));
        EXPECT_EQ(preparedAtFill, m_photoArchives) << "every row was made while the scan ran";
        const QStringList filled = Rows(list);
        ASSERT_EQ(filled.size(), m_photoArchives);

        list.RebuildList(true);
        EXPECT_EQ(filled, Rows(list));
    }
    EXPECT_TRUE(m_boxes.History().isEmpty());
}

// A scan stopped half-way leaves none of its rows behind, not even those
// its worker handed over just before the stop; the next scan fills the list
// from its own.
TEST_F(ScanFillTest, AStoppedScanLeavesNoRowsToTheNext)
{
    MakeTree();
    std::atomic<bool> hold { true };
    std::atomic<bool> held { false };
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    MainWindow::Setup setup = WindowSetup();
    setup.openArchive = [&](const QString& path, ArchiveError& error, const QString& encoding) {
        if (path.endsWith(QStringLiteral("/Numbers/a10.zip")) && hold.exchange(false)) {
            held = true;
            released.wait();
        }
        return OpenArchive(path, error, encoding);
    };
    MainWindow window(setup);
    window.show();
    ArchiveListView& list = *window.List();

    window.RunCommand(MainWindow::kCommandBrowse);
    ASSERT_TRUE(ProcessUntil([&] { return held.load(); }));
    // Paused, the worker files and hands over what it read before it is held.
    window.RunCommand(MainWindow::kCommandPauseScan);
    release.set_value();
    ASSERT_TRUE(ProcessUntil([&] { return window.Status()->State() == kStatePaused; }));
    EXPECT_GT(list.PreparedRowCount(), 0);
    m_boxes.ScriptYesNo(true);
    window.RunCommand(MainWindow::kCommandStopScan);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(window.IsScanning());
    EXPECT_EQ(list.PreparedRowCount(), 0);
    EXPECT_EQ(list.RowCount(), 0);

    int preparedAtFill = -1;
    QObject::connect(&list, &ArchiveListView::fillingChanged, [&](bool filling) {
        if (filling)
            preparedAtFill = list.PreparedRowCount();
    });
    ASSERT_TRUE(Scan(window));
    EXPECT_EQ(preparedAtFill, m_photoArchives);
    const QStringList filled = Rows(list);
    EXPECT_EQ(filled.size(), m_photoArchives);
    list.RebuildList(true);
    EXPECT_EQ(filled, Rows(list));
}

} // namespace

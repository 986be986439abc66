// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxarchivelist.h"
#include "fixtures/gui/scriptedmessageboxes.h"
#include "mainwindow/archivelistview.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowtesthelpers.h"
#include "shell/trayicon.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/rawzip.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// Two photos whose names start with "表" in CP932 (0x95 0x5C), stored without
// the UTF-8 flag. Read as CP437, the second byte is "\": the photos seem to
// lie in a folder "ò".
bool WriteCp932Archive(const QString& path)
{
    // Both entries store the same photo bytes, so the CRC worked out below is the same for each.
    const QByteArray photo = MakePhotoData(QStringLiteral("jpg"));
    RawZip zip;
    for (const QByteArray& name :
        { QByteArray("\x95\x5CIMG_0001.jpg"), QByteArray("\x95\x5CIMG_0002.jpg") }) {
        RawZipEntry entry;
        entry.name = name;
        entry.data = photo;
        // Flags 0 leaves the zip UTF-8 name flag clear and host 0 is the MS-DOS host, so nothing
        // in the archive says how the names are encoded and a reader must pick a code page.
        entry.flags = 0;
        entry.host = 0;
        // zlib's crc32 from a zero seed over exactly the bytes stored as data, so each entry
        // checks as intact and only its name is in question.
        entry.crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(photo.constData()), uInt(photo.size())));
        zip.Add(entry);
    }
    return zip.Write(path, false);
}

class NameEncodingMenuTest : public WindowTestBase
{
protected:
    void SetUp() override
    {
        WindowTestBase::SetUp();
        // Both albums get the same archive, so a choice made on one row can be checked against the
        // other, which is left alone.
        for (const QString& album : { QStringLiteral("Album 1"), QStringLiteral("Album 2") }) {
            QDir().mkpath(m_photos + u'/' + album);
            ASSERT_TRUE(WriteCp932Archive(m_photos + u'/' + album + QStringLiteral("/names.zip")));
        }
    }

    std::unique_ptr<MainWindow> MakeWindow()
    {
        MainWindow::Setup setup = TestWindowSetup(m_paths, &m_boxes, m_photos);
        // Any dialog the window opens is rejected at once, so no modal loop holds up the test.
        setup.runDialog = [](QDialog&) { return int(QDialog::Rejected); };
        auto window = std::make_unique<MainWindow>(setup);
        // Counters rather than flags: Scan and the unpack wait compare against the count taken
        // before the command, so a second scan in the same window waits for its own end.
        QObject::connect(window.get(), &MainWindow::scanEnded, [this] { ++m_scansEnded; });
        QObject::connect(window.get(), &MainWindow::unpackEnded, [this] { ++m_unpacksEnded; });
        window->show();
        return window;
    }

    bool Scan(MainWindow& window)
    {
        const int before = m_scansEnded;
        // Browse takes the Photos folder from the pickFolder lambda set up by TestWindowSetup and
        // scans it.
        window.RunCommand(MainWindow::kCommandBrowse);
        return ProcessUntil([&] { return m_scansEnded > before; });
    }

    QString Album(int number) const { return m_photos + QStringLiteral("/Album %1").arg(number); }

    // The row of the archive in Album number.
    static int RowOf(MainWindow& window, const QString& album)
    {
        // Rows follow the list's sort, not the album number, so the row is found by the record's
        // path; the trailing slash keeps "Album 1" from matching a path below "Album 12".
        for (int row = 0; row < window.List()->RowCount(); ++row) {
            // GetRowValue gives the key into the catalogue; a null record from At is skipped.
            const CXArchiveFile* record = window.Catalogue().At(window.List()->GetRowValue(row));
            if (record && record->GetPath().startsWith(album + u'/'))
                return row;
        }
        // -1 when no row's archive lies in the album; callers assert against this.
        return -1;
    }

    // The "Name Encoding" submenu's actions for the row, as its context menu shows them.
    static QList<QAction*> EncodingActions(MainWindow& window, int row, std::unique_ptr<QMenu>& menu)
    {
        // Selecting first makes the context menu act on this row.
        window.List()->SelectRow(row);
        // The menu goes back through the out parameter because the returned actions belong to it;
        // the caller's unique_ptr keeps it alive while they are used.
        menu = window.List()->BuildContextMenu();
        for (QAction* action : menu->actions()) {
            // Only an action that carries a submenu and is titled exactly "Name Encoding" counts;
            // its submenu's actions are returned in menu order.
            if (action->menu() && action->text() == QStringLiteral("Name Encoding"))
                return action->menu()->actions();
        }
        // Empty when there is no such submenu, so Choose reports a failure and Checked returns an
        // empty string.
        return {};
    }

    // Chooses the encoding whose label ends with suffix for the row's archive.
    static void Choose(MainWindow& window, int row, const QString& suffix)
    {
        std::unique_ptr<QMenu> menu;
        for (QAction* action : EncodingActions(window, row, menu)) {
            // Matching the end of the label picks a code page by its "(CP932)" tail, and
            // "Automatic" by its whole text.
            if (action->text().endsWith(suffix)) {
                action->trigger();
                return;
            }
        }
        // Reached only when no label matched; the test goes on, so the checks after it show what
        // happened.
        ADD_FAILURE() << "no encoding " << suffix.toStdString();
    }

    static QString Checked(MainWindow& window, int row)
    {
        std::unique_ptr<QMenu> menu;
        for (QAction* action : EncodingActions(window, row, menu)) {
            // The first checked action's text is the row's current encoding, "Automatic" before
            // any choice.
            if (action->isChecked())
                return action->text();
        }
        return QString();
    }

    static QString Folders(MainWindow& window, int row)
    {
        // The expectations below pair "1" with the misread names and "0" with names read as CP932.
        return window.List()->CellText(row, ArchiveListView::kColumnFolders);
    }

    // The photos written below folder, by their paths inside it.
    static QStringList PhotosBelow(const QString& folder)
    {
        QStringList found;
        // Subfolders are searched too, so photos written into the stray folder of a misread
        // archive are found.
        QDirIterator it(folder, { QStringLiteral("*.jpg") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(folder).relativeFilePath(it.next());
        // Sorted, so the result can be compared with an expected list whatever order the iterator
        // walks the disk in.
        found.sort();
        return found;
    }

    ScriptedMessageBoxService m_boxes;
    int m_scansEnded = 0;
    int m_unpacksEnded = 0;
};

TEST_F(NameEncodingMenuTest, AChosenEncodingRereadsThatArchiveOnlyAndItsPhotosAreWrittenSo)
{
    auto window = MakeWindow();
    ASSERT_TRUE(Scan(*window));
    // Each archive holds photos, so each gives one row.
    ASSERT_EQ(window->List()->RowCount(), 2);
    const int first = RowOf(*window, Album(1));
    const int second = RowOf(*window, Album(2));
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Detection finds no convincing code page in two short names: CP437, one folder.
    EXPECT_EQ(Checked(*window, first), QStringLiteral("Automatic"));
    EXPECT_EQ(Folders(*window, first), QStringLiteral("1"));

    Choose(*window, first, QStringLiteral("(CP932)"));
    EXPECT_TRUE(Checked(*window, first).endsWith(QStringLiteral("(CP932)")));
    EXPECT_EQ(Folders(*window, first), QStringLiteral("0"));
    // The other album's row keeps Automatic and its folder, so the choice reached only the chosen
    // archive.
    EXPECT_EQ(Checked(*window, second), QStringLiteral("Automatic"));
    EXPECT_EQ(Folders(*window, second), QStringLiteral("1"));

    // Automatic reads the names as the scan did; choosing again sticks.
    Choose(*window, first, QStringLiteral("Automatic"));
    EXPECT_EQ(Folders(*window, first), QStringLiteral("1"));
    EXPECT_EQ(Checked(*window, first), QStringLiteral("Automatic"));
    Choose(*window, first, QStringLiteral("(CP932)"));

    // A new scan of the session keeps the choice.
    ASSERT_TRUE(Scan(*window));
    // Looked up again because the rescan may place the row elsewhere.
    const int again = RowOf(*window, Album(1));
    ASSERT_GE(again, 0);
    EXPECT_TRUE(Checked(*window, again).endsWith(QStringLiteral("(CP932)")));
    EXPECT_EQ(Folders(*window, again), QStringLiteral("0"));

    // Go unpacks the scanned archives; unpackEnded is awaited once, as this window has not
    // unpacked before.
    window->RunCommand(MainWindow::kCommandGo);
    ASSERT_TRUE(ProcessUntil([&] { return m_unpacksEnded == 1; }));
    const QStringList japanese = PhotosBelow(Album(1));
    ASSERT_EQ(japanese.size(), 2) << japanese.join(u',').toStdString();
    for (const QString& name : japanese) {
        // Read as CP932, each name keeps its leading character and no "ò" folder is made.
        EXPECT_TRUE(name.endsWith(QString::fromUtf8("表IMG_0001.jpg"))
            || name.endsWith(QString::fromUtf8("表IMG_0002.jpg")))
            << name.toStdString();
        EXPECT_FALSE(name.contains(QString::fromUtf8("ò"))) << name.toStdString();
    }
    // Album 2 kept Automatic, so its photos land in the folder the CP437 reading implies.
    EXPECT_EQ(PhotosBelow(Album(2)),
        (QStringList { QString::fromUtf8("ò/IMG_0001.jpg"), QString::fromUtf8("ò/IMG_0002.jpg") }));
}

} // namespace

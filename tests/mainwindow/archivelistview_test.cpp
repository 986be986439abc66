// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/archivelistview.h"

#include "catalogue/cxarchivelist.h"
#include "controls/statusline.h"
#include "fixtures/zipbuilder.h"
#include "mainwindow/plandialog.h"
#include "platform/desktoplauncher.h"
#include "runs/unpackoptions.h"
#include "settings/cxsettings.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The units are binary, so 950 * kMB shows as "950 MB" and 1288490189 bytes, 1.2 * kGB rounded,
// shows as "1.20 GB".
const quint64 kMB = 1024ULL * 1024;
const quint64 kGB = 1024ULL * kMB;

// Converts a wall-clock time in the machine's own zone, so expected texts such as "03-15-2021
// 02:05:09 PM" hold in any zone the tests run in.
qint64 LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
}

// The facts a scan would record for one archive. Left as defaults, they give one folder,
// extraction target 2 and no merge.
struct ArchiveFacts
{
    QString relativePath;
    qint64 modified;
    quint64 photoBytes;
    // A value of -1 marks a record that was never analysed, and such a record gets no row.
    int photos;
    int folders = 1;
    // In these tests 2 shows "Extract to Folder" and 1 shows "Extract to Here".
    int extractTo = 2;
    int mergeMatched = 0;
    int autoMerge = 0;
};

// Records the paths it is asked to open or reveal, starts no program and reports success, so tests
// can check which path each command reached.
class RecordingLauncher : public DesktopLauncher
{
public:
    bool OpenWithDefault(const QString& path) override
    {
        opened << path;
        return true;
    }
    bool OpenUrl(const QUrl&) override { return true; }
    bool RevealInFileManager(const QString& path) override
    {
        revealed << path;
        return true;
    }
    QStringList opened;
    QStringList revealed;
};

// A catalogue of real files below a temporary source folder, and the list.
class ArchiveListTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so home exists before Paths() reads it and catalogue
    // exists before list takes it.
    ArchiveListTest()
        : settings(Paths(), CXSettings::Access::ReadOnly)
        , list(settings, catalogue)
    {
        // With AutoCheck off, rows start unchecked unless a test turns it on before a rebuild.
        settings.SetAutoCheck(false);
        list.SetStatusLine(&status);
        list.SetupColumns();
        list.SetSourceFolder(Source());
    }

    // Every settings file and folder lies under the temporary home, so no test touches the user's
    // own configuration.
    CXSettingsPaths Paths()
    {
        CXSettingsPaths paths;
        paths.storeFile = home.filePath(QStringLiteral("Pictrove.conf"));
        paths.dataFolder = home.filePath(QStringLiteral("data"));
        paths.oldVersionFolder = home.filePath(QStringLiteral("old"));
        paths.picturesFolder = home.filePath(QStringLiteral("Pictures"));
        return paths;
    }

    QString Source() const { return home.path() + QStringLiteral("/Photos"); }

    // Besides adding the record, this counts it by archive type and size so the catalogue's totals
    // match its records.
    QString Add(const ArchiveFacts& facts)
    {
        const CXArchiveFile record = Record(facts);
        catalogue.Add(record);
        catalogue.CountArchive(record.GetArchiveType(), record.GetFileSize());
        return record.GetPath();
    }

    // The record a scan would make of an archive file written with these facts.
    CXArchiveFile Record(const ArchiveFacts& facts)
    {
        // The archive file itself is written, because the record is made from the path and its
        // modification time is set to facts.modified before the record reads it.
        const QString path = Source() + QLatin1Char('/') + facts.relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("archive");
        file.flush();
        file.setFileTime(QDateTime::fromSecsSinceEpoch(facts.modified), QFileDevice::FileModificationTime);
        file.close();
        CXArchiveFile record(path);
        record.SetPhotos(facts.photos);
        record.SetPhotoBytes(facts.photoBytes);
        record.SetFolderCount(facts.folders);
        record.SetExtractTo(ExtractTarget(facts.extractTo));
        record.SetMergeMatched(facts.mergeMatched);
        record.SetAutoMerge(facts.autoMerge);
        return record;
    }

    // Column texts from top to bottom.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list.RowCount(); ++row)
            texts << list.CellText(row, column);
        return texts;
    }

    // Every row from top to bottom: its cells, value, check and tip.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < list.RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list.columnCount(); ++column)
                cells << list.CellText(row, column);
            rows << cells.join('|')
                    + QStringLiteral("|%1|%2|").arg(list.GetRowValue(row)).arg(list.IsRowChecked(row))
                    + list.topLevelItem(row)->toolTip(1);
        }
        return rows;
    }

    // Clicks the box of a row as the user would.
    bool UserCheck(int row, bool checked)
    {
        return list.model()->setData(
            list.model()->index(row, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // Finds the first row whose column 0 equals the file name, which relies on the Filename
    // display mode. Returns -1 when no row matches.
    int RowOf(const QString& fileName) const
    {
        for (int row = 0; row < list.RowCount(); ++row) {
            if (list.CellText(row, 0) == fileName)
                return row;
        }
        return -1;
    }

    void Select(const QList<int>& rows)
    {
        list.clearSelection();
        for (const int row : rows)
            list.topLevelItem(row)->setSelected(true);
    }

    // Looks in both the menu's own actions and those of its submenus, matching the command number
    // stored in each action's data.
    QAction* MenuAction(QMenu& menu, int command)
    {
        QList<QAction*> actions = menu.actions();
        for (QAction* action : menu.findChildren<QAction*>())
            actions << action;
        for (QAction* action : actions) {
            if (action->data().toInt() == command)
                return action;
        }
        return nullptr;
    }

    QTemporaryDir home;
    CXSettings settings;
    CXArchiveList catalogue;
    StatusLine status;
    ArchiveListView list;
};

TEST_F(ArchiveListTest, RowsShowTheCatalogue)
{
    // Beach.zip holds 1288490189 bytes, 1234 photos and 3 folders, and extracts to its own folder.
    const QString zip = Add(
        { QStringLiteral("2021/Beach.zip"), LocalTime(2021, 3, 15, 14, 5, 9), 1288490189, 1234, 3, 2, 0, 0 });
    // City.rar extracts here and has both merge fields set, so its merge column reads "Yes" where
    // Beach.zip, which has neither, reads "N/A".
    Add({ QStringLiteral("2021/City.rar"), LocalTime(2021, 1, 2, 0, 30, 0), 950 * kMB, 12, 0, 1, 1, 1 });
    // With photos at -1 this record is never shown, which is why RebuildList reports 2 rows for 3
    // records.
    Add({ QStringLiteral("unread.zip"), LocalTime(2021, 1, 1, 0, 0, 0), 0, -1 });

    EXPECT_EQ(list.RebuildList(true), 2) << "a record that was never analysed gets no row";
    const int beach = RowOf(QStringLiteral("Beach.zip"));
    const int city = RowOf(QStringLiteral("City.rar"));
    ASSERT_GE(beach, 0);
    ASSERT_GE(city, 0);
    const QStringList beachCells { QStringLiteral("Beach.zip"), QStringLiteral("Zip File"),
        QStringLiteral("03-15-2021  02:05:09 PM"), QStringLiteral("1.20 GB"), QStringLiteral("1,234"),
        QStringLiteral("3"), QStringLiteral("N/A"), QStringLiteral("Extract to Folder"), QString(),
        QStringLiteral("2021/Beach/") };
    const QStringList cityCells { QStringLiteral("City.rar"), QStringLiteral("RAR Archive"),
        QStringLiteral("01-02-2021  12:30:00 AM"), QStringLiteral("950 MB"), QStringLiteral("12"),
        QStringLiteral("0"), QStringLiteral("Yes"), QStringLiteral("Extract to Here"), QString(),
        QStringLiteral("2021/") };
    for (int column = 0; column < ArchiveListView::kColumnCount; ++column) {
        EXPECT_EQ(list.CellText(beach, column), beachCells[column]) << column;
        EXPECT_EQ(list.CellText(city, column), cityCells[column]) << column;
    }
    // The tip names the folder the photos will go to.
    EXPECT_EQ(list.topLevelItem(beach)->toolTip(3),
        zip + QStringLiteral("\nPhotos go to: ") + Source() + QStringLiteral("/2021/Beach/"));
    // Column 3's tooltip is the archive's full path, then a line giving the folder its photos go
    // to.
    EXPECT_EQ(list.topLevelItem(city)->toolTip(3),
        Source() + QStringLiteral("/2021/City.rar\nPhotos go to: ") + Source() + QStringLiteral("/2021/"));
    // A row's value is the index of its record in the catalogue.
    EXPECT_EQ(catalogue.At(list.GetRowValue(beach))->GetPath(), zip);

    const QStringList titles { QStringLiteral("Archive (Filename)"), QStringLiteral("Type"),
        QStringLiteral("Last Modified"), QStringLiteral("Size"), QStringLiteral("Photos"),
        QStringLiteral("Folders"), QStringLiteral("Merge Folders"), QStringLiteral("Zeziz Edaridezoz™"),
        QStringLiteral("Result"), QStringLiteral("Destination") };
    const Qt::Alignment alignments[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight,
        Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft };
    for (int column = 0; column < ArchiveListView::kColumnCount; ++column) {
        EXPECT_EQ(list.ColumnTitle(column), titles[column]);
        EXPECT_EQ(list.ColumnAlignment(column) & Qt::AlignHorizontal_Mask, alignments[column]) << column;
    }

    // The options decide the merge and extraction columns for every row.
    settings.SetExtractTo(ExtractTarget::Here);
    // With Extract To set to Here for every row, Beach's destination becomes "2021/" and its merge
    // column changes from "N/A" to "No".
    settings.SetEnableAutoMergeFolders(true);
    // RewriteColumn updates the title and RebuildList(false) refills the cells without counting as
    // a new scan.
    list.RewriteColumn(ArchiveListView::kColumnExtractTo);
    list.RebuildList(false);
    EXPECT_EQ(list.ColumnTitle(ArchiveListView::kColumnExtractTo), QStringLiteral("Extract To..."));
    EXPECT_EQ(Column(ArchiveListView::kColumnExtractTo),
        (QStringList { QStringLiteral("Extract to Here"), QStringLiteral("Extract to Here") }));
    EXPECT_EQ(Column(ArchiveListView::kColumnDestination),
        (QStringList { QStringLiteral("2021/"), QStringLiteral("2021/") }));
    EXPECT_EQ(list.CellText(RowOf(QStringLiteral("Beach.zip")), ArchiveListView::kColumnMerge),
        QStringLiteral("No"));
    EXPECT_EQ(status.State(), kStateReady);
}

TEST_F(ArchiveListTest, NameColumnShowsTheChosenForm)
{
    // Display mode 0 shows the full path, mode 1 the path relative to the source folder and mode 2
    // the file name alone.
    const QString path = Add({ QStringLiteral("2019/a.zip"), LocalTime(2019, 6, 1, 9, 0, 0), 10, 1 });
    const CXArchiveFile& record = *catalogue.At(0);
    struct Case
    {
        int mode;
        QString source;
        QString shown;
        QString title;
    };
    // A trailing slash on the source folder gives the same relative text, and with no source
    // folder at all the relative mode falls back to the full path.
    const Case cases[] = {
        { 0, Source(), path, QStringLiteral("Archive (Full Pathname)") },
        { 1, Source(), QStringLiteral("../2019/a.zip"), QStringLiteral("Archive (Relative Pathname)") },
        { 1, Source() + QLatin1Char('/'), QStringLiteral("../2019/a.zip"),
            QStringLiteral("Archive (Relative Pathname)") },
        { 1, QString(), path, QStringLiteral("Archive (Relative Pathname)") },
        { 2, Source(), QStringLiteral("a.zip"), QStringLiteral("Archive (Filename)") },
    };
    for (const Case& c : cases) {
        settings.SetDisplayArchiveNameAs(ArchiveNameDisplay(c.mode));
        list.SetSourceFolder(c.source);
        EXPECT_EQ(list.DisplayName(record), c.shown) << c.mode << " " << c.source.toStdString();
        list.RebuildList(false);
        // The list must be refilled and the column rewritten for both the cell and the title to
        // follow the setting.
        list.RewriteColumn(ArchiveListView::kColumnName);
        EXPECT_EQ(list.CellText(0, 0), c.shown);
        EXPECT_EQ(list.ColumnTitle(0), c.title);
    }
}

TEST_F(ArchiveListTest, ColumnClicksSortBySizeAndDate)
{
    Add({ QStringLiteral("b.zip"), LocalTime(2021, 3, 15, 13, 0, 0), 2 * kGB, 1 });
    Add({ QStringLiteral("a.zip"), LocalTime(2021, 3, 15, 11, 0, 0), 950 * kMB, 1 });
    Add({ QStringLiteral("c.zip"), LocalTime(2020, 12, 31, 23, 0, 0), 1288490189, 1 });
    Add({ QStringLiteral("d.zip"), LocalTime(2021, 3, 16, 0, 15, 0), 3 * kGB, 1 });
    list.RebuildList(true);

    // The first click on a column sorts it ascending: 950 MB, 1.20 GB, 2.00 GB, then 3.00 GB.
    emit list.header()->sectionClicked(ArchiveListView::kColumnSize);
    EXPECT_EQ(Column(ArchiveListView::kColumnSize),
        (QStringList { QStringLiteral("950 MB"), QStringLiteral("1.20 GB"), QStringLiteral("2.00 GB"),
            QStringLiteral("3.00 GB") }));
    EXPECT_EQ(list.header()->sortIndicatorSection(), int(ArchiveListView::kColumnSize));
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);

    emit list.header()->sectionClicked(ArchiveListView::kColumnSize);
    EXPECT_EQ(Column(0).first(), QStringLiteral("d.zip")) << "a second click reverses the order";
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // Clicking a different column starts that column ascending, ordering by full timestamp: c
    // (2020-12-31 23:00), a (11:00), b (13:00), d (2021-03-16 00:15).
    emit list.header()->sectionClicked(ArchiveListView::kColumnModified);
    EXPECT_EQ(Column(0),
        (QStringList { QStringLiteral("c.zip"), QStringLiteral("a.zip"), QStringLiteral("b.zip"),
            QStringLiteral("d.zip") }));
    EXPECT_TRUE(list.IsSortAscending());

    // While unpacking, header clicks change neither the sort column nor the sort indicator.
    list.SetUnpackRunning(true);
    emit list.header()->sectionClicked(ArchiveListView::kColumnSize);
    EXPECT_EQ(list.GetSortColumn(), int(ArchiveListView::kColumnModified)) << "no sorting while unpacking";
    EXPECT_EQ(list.header()->sortIndicatorSection(), int(ArchiveListView::kColumnModified));

    // StoreColumnSettings writes the current sort column and direction into the settings.
    list.StoreColumnSettings();
    EXPECT_EQ(settings.Number(SettingId::SortColumn), int(ArchiveListView::kColumnModified));
    EXPECT_TRUE(settings.IsOn(SettingId::SortAscending));
}

// Sizes that round to one text, or to texts whose numbers mislead, sort by
// their byte counts.
TEST_F(ArchiveListTest, SizeSortsByTheByteCount)
{
    struct Case
    {
        const char* name;
        quint64 bytes;
    };
    // Ascending order must follow the bytes: 1000 < 101431 < 101432 < 101974 < 1 GiB − 1 < 1 GiB.
    // Since a.zip and d.zip show the same text, only their byte counts can order them.
    const Case cases[] = {
        { "c.zip", 101974 }, // 99.6 KB
        { "a.zip", 101431 }, // 99.1 KB
        { "d.zip", 101432 }, // one byte more, same text
        { "b.zip", 1000 },
        { "e.zip", 1024 * kMB - 1 }, // just under 1 GB
        { "f.zip", 1024 * kMB },
    };
    for (const Case& c : cases)
        Add({ QString::fromLatin1(c.name), LocalTime(2021, 1, 1, 9, 0, 0), c.bytes, 1 });
    list.RebuildList(true);
    // Sort takes the column and direction directly, with no toggling as a header click does.
    list.Sort(ArchiveListView::kColumnSize, true);
    EXPECT_EQ(Column(0), (QStringList { "b.zip", "a.zip", "d.zip", "c.zip", "e.zip", "f.zip" }));
    list.Sort(ArchiveListView::kColumnSize, false);
    EXPECT_EQ(Column(0), (QStringList { "f.zip", "e.zip", "c.zip", "d.zip", "a.zip", "b.zip" }));
}

// The list is filled in one step; the rows come out sorted, each with its
// archive and its check, also with many rows.
TEST_F(ArchiveListTest, FillingManyRowsKeepsTheOrderAndTheChecks)
{
    // The names run from a0000 to a0599. Their sizes, 1000 + (i * 7919) % 600, are scrambled
    // against name order: i = 1 gives 1119 and i = 2 gives 1238.
    const int count = 600;
    for (int i = 0; i < count; ++i)
        Add({ QStringLiteral("a%1.zip").arg(i, 4, 10, QLatin1Char('0')), LocalTime(2021, 1, 1, 9, 0, 0),
            quint64(1000 + (i * 7919) % count), 1 });
    // The sort is set before the fill so the rows come out in name order straight away.
    list.Sort(ArchiveListView::kColumnName, true);
    list.RebuildList(true);
    ASSERT_EQ(list.RowCount(), count);
    // Every third archive checked, then a filter change refills the list.
    for (int row = 0; row < count; row += 3)
        list.SetRowChecked(row, true);
    // Changing the filter refills every row, and each check must come back on the same archive,
    // rows 0, 3, …, 597.
    list.RunCommand(ArchiveListView::kCommandShowAll);
    ASSERT_EQ(list.RowCount(), count);
    for (int row = 0; row < count; ++row) {
        const QString name = QStringLiteral("a%1.zip").arg(row, 4, 10, QLatin1Char('0'));
        ASSERT_EQ(list.CellText(row, 0), name) << row;
        // Each row's value must point at the record whose file carries the name shown in that row.
        EXPECT_EQ(QFileInfo(catalogue.At(list.GetRowValue(row))->GetPath()).fileName(), name);
        EXPECT_EQ(list.IsRowChecked(row), row % 3 == 0) << row;
    }
}

// A removed archive keeps its row and result, but can no longer be checked,
// also after the list is filled again.
TEST_F(ArchiveListTest, ARemovedArchiveStaysWithoutACheckBox)
{
    Add({ QStringLiteral("a.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 100, 1 });
    Add({ QStringLiteral("b.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 200, 2 });
    settings.SetAutoCheck(true);
    list.RebuildList(true);
    const int a = RowOf(QStringLiteral("a.zip"));
    const int index = list.GetRowValue(a);
    // Marking the record removed, then showing its result, gives the row the text "Removed to
    // Trash".
    catalogue.At(index)->SetRemoved(1);
    list.ShowUnpackResult(index, OutcomeOf(*catalogue.At(index), true, true));
    // The second round runs after ShowAll has refilled the list, so the removed state must survive
    // a refill.
    for (int round = 0; round < 2; ++round) {
        const int row = RowOf(QStringLiteral("a.zip"));
        EXPECT_EQ(list.CellText(row, ArchiveListView::kColumnResult), QStringLiteral("Removed to Trash"));
        EXPECT_FALSE(list.IsRowCheckable(row));
        EXPECT_FALSE(list.IsRowChecked(row));
        // Check All passes over the removed row, so the totals count b.zip alone, which AutoCheck
        // checked.
        list.RunCommand(ArchiveListView::kCommandCheckAll);
        EXPECT_FALSE(list.IsRowChecked(row));
        EXPECT_EQ(list.CheckedTotals().rows, 1);
        list.RunCommand(ArchiveListView::kCommandShowAll);
    }
    // A new scan's list starts without results.
    list.RebuildList(true);
    // RebuildList(true) counts as a new scan and clears every result column.
    EXPECT_EQ(list.CellText(RowOf(QStringLiteral("b.zip")), ArchiveListView::kColumnResult), QString());
}

TEST_F(ArchiveListTest, FilterChangesKeepEveryCheck)
{
    Add({ QStringLiteral("a.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 100 * kMB, 10 });
    Add({ QStringLiteral("b.rar"), LocalTime(2021, 1, 1, 9, 0, 0), 200 * kMB, 20 });
    Add({ QStringLiteral("c.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 300 * kMB, 30 });
    Add({ QStringLiteral("d.rar"), LocalTime(2021, 1, 1, 9, 0, 0), 400 * kMB, 40 });
    list.RebuildList(true);
    EXPECT_EQ(list.CheckedRowCount(), 0) << "AutoCheck is off";

    // Counts the updateControlsRequested signals, one for each user check.
    int updates = 0;
    QObject::connect(&list, &CheckListView::updateControlsRequested, [&updates] { ++updates; });
    ASSERT_TRUE(UserCheck(RowOf(QStringLiteral("a.zip")), true));
    ASSERT_TRUE(UserCheck(RowOf(QStringLiteral("b.rar")), true));
    EXPECT_EQ(updates, 2) << "each check asks for the controls";

    // Filtering hides c.zip's and d.rar's neighbours, but checks on hidden rows stay and come back
    // with ShowAll.
    list.RunCommand(ArchiveListView::kCommandShowZip);
    EXPECT_EQ(Column(0), (QStringList { QStringLiteral("a.zip"), QStringLiteral("c.zip") }));
    EXPECT_TRUE(list.IsRowChecked(RowOf(QStringLiteral("a.zip"))));
    EXPECT_FALSE(list.IsRowChecked(RowOf(QStringLiteral("c.zip"))));

    list.RunCommand(ArchiveListView::kCommandShowRar);
    EXPECT_EQ(Column(0), (QStringList { QStringLiteral("b.rar"), QStringLiteral("d.rar") }));
    EXPECT_TRUE(list.IsRowChecked(RowOf(QStringLiteral("b.rar"))));

    list.RunCommand(ArchiveListView::kCommandShowAll);
    EXPECT_EQ(list.RowCount(), 4);
    EXPECT_TRUE(list.IsRowChecked(RowOf(QStringLiteral("a.zip"))));
    EXPECT_TRUE(list.IsRowChecked(RowOf(QStringLiteral("b.rar"))));
    EXPECT_EQ(list.CheckedRowCount(), 2);

    // The totals add only the checked rows: 100 MB + 200 MB gives 300 MB, and 10 + 20 photos gives
    // 30.
    const ArchiveListView::CheckedSummary totals = list.CheckedTotals();
    EXPECT_EQ(totals.rows, 2);
    EXPECT_EQ(totals.photoBytes, 300 * kMB);
    EXPECT_EQ(totals.photos, 30);

    settings.SetAutoCheck(true);
    // A rebuild after a scan replaces the user's checks with AutoCheck's choice, so all four rows
    // end up checked.
    list.RebuildList(true);
    EXPECT_EQ(list.CheckedRowCount(), 4) << "after a scan, AutoCheck decides";
}

TEST_F(ArchiveListTest, FindRowAndTotalsSkipRowsWithoutARecord)
{
    Add({ QStringLiteral("a.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 100, 1 });
    Add({ QStringLiteral("b.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 200, 2 });
    settings.SetAutoCheck(true);
    list.RebuildList(true);
    // FindRow maps a catalogue index to its row, giving -1 for an index with no row, such as 7.
    EXPECT_EQ(list.FindRow(1), RowOf(QStringLiteral("b.zip")));
    EXPECT_EQ(list.FindRow(7), -1);
    // Pointing b.zip's row at index 99, where there is no record, drops it from the totals,
    // leaving a.zip's single row and 100 bytes.
    list.SetRowValue(RowOf(QStringLiteral("b.zip")), 99);
    list.SetRowValue(50, 1); // no such row: nothing happens
    // GetRowValue gives -1 for a row that does not exist.
    EXPECT_EQ(list.GetRowValue(50), -1);
    EXPECT_EQ(list.CheckedTotals().rows, 1);
    EXPECT_EQ(list.CheckedTotals().photoBytes, 100u);
}

// Rows made from the records as a scan read them fill the list just as rows
// made from the catalogue at its end, in every order: a path read twice
// shows its first record, as the catalogue keeps it; a record with no row
// made still gets one; a row made for a path the catalogue lacks shows nowhere.
TEST_F(ArchiveListTest, RowsMadeDuringTheScanFillTheListAsTheCatalogueWould)
{
    settings.SetAutoCheck(true);
    // b/A.zip and b/a.zip differ only in case and remain two archives. b/A.zip comes again in the
    // second batch with 9 photos, but the first record, with 3, is the one kept.
    const std::vector<CXArchiveFile> firstBatch = {
        Record({ QStringLiteral("b/A.zip"), LocalTime(2021, 5, 1, 9, 0, 0), 300 * kMB, 3 }),
        Record({ QStringLiteral("b/a.zip"), LocalTime(2020, 5, 1, 9, 0, 0), 100 * kMB, 1 }),
        Record({ QStringLiteral("a10.zip"), LocalTime(2022, 5, 1, 9, 0, 0), 200 * kMB, 2, 1, 1 }),
    };
    std::vector<CXArchiveFile> secondBatch = {
        Record({ QStringLiteral("a9.zip"), LocalTime(2019, 5, 1, 9, 0, 0), 50 * kMB, 5, 0, 2, 1, 1 }),
        Record({ QStringLiteral("b/A.zip"), LocalTime(2021, 5, 1, 9, 0, 0), 900 * kMB, 9 }),
    };
    std::vector<CXArchiveFile> filed = firstBatch;
    filed.insert(filed.end(), secondBatch.begin(), secondBatch.end());
    // late.zip is in the catalogue but never prepared as a row.
    filed.push_back(Record({ QStringLiteral("late.zip"), LocalTime(2018, 5, 1, 9, 0, 0), kGB, 7 }));
    catalogue.AddAll(filed);
    // gone.zip is prepared as a row but never added to the catalogue.
    secondBatch.push_back(Record({ QStringLiteral("gone.zip"), LocalTime(2018, 5, 1, 9, 0, 0), kGB, 7 }));

    // Four orders cover name, date, size and photo count, both ascending and descending.
    const std::pair<int, bool> orders[]
        = { { ArchiveListView::kColumnName, true }, { ArchiveListView::kColumnModified, false },
              { ArchiveListView::kColumnSize, true }, { ArchiveListView::kColumnPhotos, false } };
    for (const auto& [column, ascending] : orders) {
        SCOPED_TRACE(::testing::Message() << "column " << column << (ascending ? " up" : " down"));
        list.Sort(column, ascending);
        list.PrepareRows(firstBatch);
        list.PrepareRows(secondBatch);
        // Six records are prepared and five rows are counted.
        EXPECT_EQ(list.PreparedRowCount(), 5);
        EXPECT_EQ(list.RebuildList(true), 5);
        // This snapshot is taken from the prepared rows. The next RebuildList has none left and
        // builds from the catalogue, and the two snapshots must match.
        const QStringList prepared = Rows();
        EXPECT_EQ(list.PreparedRowCount(), 0) << "the rows serve once";
        EXPECT_EQ(list.RebuildList(true), 5);
        EXPECT_EQ(prepared, Rows());
        // Shows the catalogue's first record for the duplicated path, with 3 photos rather than 9.
        EXPECT_EQ(list.CellText(RowOf(QStringLiteral("A.zip")), ArchiveListView::kColumnPhotos), "3");
        EXPECT_EQ(RowOf(QStringLiteral("gone.zip")), -1);
    }
}

TEST_F(ArchiveListTest, WhileUnpackingOnlyTheRunChangesCheckBoxes)
{
    Add({ QStringLiteral("a.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 100, 1 });
    Add({ QStringLiteral("b.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 200, 2 });
    settings.SetAutoCheck(true);
    list.RebuildList(true);
    list.SetUnpackRunning(true);

    // A user's click is refused while a run is going.
    UserCheck(0, false);
    EXPECT_TRUE(list.IsRowChecked(0)) << "the user's click is refused";
    // SetRowChecked is still honoured during a run, which is how the run unchecks the archives it
    // has done.
    list.SetRowChecked(0, false);
    EXPECT_FALSE(list.IsRowChecked(0)) << "the run unchecks a processed archive";
    // Rows can still be deleted during a run.
    list.DeleteRow(1);
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.BuildContextMenu(), nullptr) << "no menu while unpacking";

    list.SetUnpackRunning(false);
    UserCheck(0, true);
    EXPECT_TRUE(list.IsRowChecked(0));
}

TEST_F(ArchiveListTest, ContextMenuFollowsSelectionAndKindsFound)
{
    Add({ QStringLiteral("a.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 100, 1 });
    Add({ QStringLiteral("b.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 200, 2 });
    Add({ QStringLiteral("c.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 300, 3 });
    list.RebuildList(true);

    // With a single row selected, the check commands read "All", and Open, Show and Clear are
    // enabled. Since only ZIP archives were counted, both type filters are disabled and Show All
    // is the checked filter.
    Select({ 0 });
    std::unique_ptr<QMenu> one = list.BuildContextMenu();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(MenuAction(*one, ArchiveListView::kCommandCheckAll)->text(), QStringLiteral("Check All"));
    EXPECT_EQ(MenuAction(*one, ArchiveListView::kCommandUncheckAll)->text(), QStringLiteral("Uncheck All"));
    EXPECT_EQ(MenuAction(*one, ArchiveListView::kCommandOpen)->text(),
        QStringLiteral("Open with Default Application"));
    EXPECT_EQ(
        MenuAction(*one, ArchiveListView::kCommandShow)->text(), QStringLiteral("Show in File Manager"));
    EXPECT_TRUE(MenuAction(*one, ArchiveListView::kCommandOpen)->isEnabled());
    EXPECT_TRUE(MenuAction(*one, ArchiveListView::kCommandClearList)->isEnabled());
    EXPECT_TRUE(MenuAction(*one, ArchiveListView::kCommandShowAll)->isChecked());
    EXPECT_FALSE(MenuAction(*one, ArchiveListView::kCommandShowZip)->isEnabled())
        << "only ZIP archives found";
    EXPECT_FALSE(MenuAction(*one, ArchiveListView::kCommandShowRar)->isEnabled());
    EXPECT_FALSE(MenuAction(*one, ArchiveListView::kCommandShowZip)->isChecked());

    // With two rows selected, the check commands read "Selected", and the commands that act on one
    // archive are disabled.
    Select({ 0, 2 });
    std::unique_ptr<QMenu> many = list.BuildContextMenu();
    EXPECT_EQ(MenuAction(*many, ArchiveListView::kCommandCheckAll)->text(), QStringLiteral("Check Selected"));
    EXPECT_EQ(
        MenuAction(*many, ArchiveListView::kCommandUncheckAll)->text(), QStringLiteral("Uncheck Selected"));
    for (const int command :
        { ArchiveListView::kCommandOpen, ArchiveListView::kCommandShow, ArchiveListView::kCommandClearList })
        EXPECT_FALSE(MenuAction(*many, command)->isEnabled()) << command;

    // Rows 0 and 2 are checked. Invert then leaves only row 1 checked.
    list.RunCommand(ArchiveListView::kCommandCheckAll);
    EXPECT_EQ(list.CheckedRowCount(), 2) << "with two rows selected only they are checked";
    list.RunCommand(ArchiveListView::kCommandInvert);
    EXPECT_FALSE(list.IsRowChecked(0));
    EXPECT_TRUE(list.IsRowChecked(1)) << "Invert Selected inverts every row";
    EXPECT_FALSE(list.IsRowChecked(2));
    Select({ 1 });
    // With one row selected, Check All acts on every row and checks all 3.
    list.RunCommand(ArchiveListView::kCommandCheckAll);
    EXPECT_EQ(list.CheckedRowCount(), 3);

    bool cleared = false;
    QObject::connect(&list, &ArchiveListView::clearListRequested, [&cleared] { cleared = true; });
    // The command only emits clearListRequested. The test empties the list itself with
    // DeleteAllRows.
    list.RunCommand(ArchiveListView::kCommandClearList);
    EXPECT_TRUE(cleared);

    list.DeleteAllRows();
    EXPECT_EQ(list.BuildContextMenu(), nullptr) << "no menu for an empty list";
}

TEST_F(ArchiveListTest, FilterItemsMarkTheFilterWhenBothKindsExist)
{
    Add({ QStringLiteral("a.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 100, 1 });
    Add({ QStringLiteral("b.rar"), LocalTime(2021, 1, 1, 9, 0, 0), 200, 2 });
    list.RebuildList(true);
    // With both ZIP and RAR found, both type filters are enabled and the menu marks the active
    // one, RAR, instead of Show All.
    list.SetFilter(ArchiveListView::kFilterRar);
    std::unique_ptr<QMenu> menu = list.BuildContextMenu();
    EXPECT_TRUE(MenuAction(*menu, ArchiveListView::kCommandShowZip)->isEnabled());
    EXPECT_TRUE(MenuAction(*menu, ArchiveListView::kCommandShowRar)->isChecked());
    EXPECT_FALSE(MenuAction(*menu, ArchiveListView::kCommandShowAll)->isChecked());
}

TEST_F(ArchiveListTest, OpenShowAndDoubleClickGoThroughTheLauncher)
{
    const QString path = Add({ QStringLiteral("sub/a.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 100, 1 });
    list.RebuildList(true);
    RecordingLauncher launcher;
    // The recording launcher is installed for this scope, so open, show and double-click reach it
    // instead of the desktop.
    ScopedDesktopLauncher installed(launcher);
    Select({ 0 });

    list.RunCommand(ArchiveListView::kCommandOpen);
    list.RunCommand(ArchiveListView::kCommandShow);
    // A double-click opens the archive or reveals it according to this setting, giving two opens
    // and two reveals in all.
    settings.SetDblClickBehavior(DoubleClickAction::OpenArchive);
    emit list.itemDoubleClicked(list.topLevelItem(0), 2);
    settings.SetDblClickBehavior(DoubleClickAction::OpenContainingFolder);
    emit list.itemDoubleClicked(list.topLevelItem(0), 2);
    EXPECT_EQ(launcher.opened, (QStringList { path, path }));
    EXPECT_EQ(launcher.revealed, (QStringList { path, path }));

    // Once the archive's folder is deleted, Open does nothing, so the open count stays at 2.
    QDir(Source() + QStringLiteral("/sub")).removeRecursively();
    list.RunCommand(ArchiveListView::kCommandOpen);
    EXPECT_EQ(launcher.opened.size(), 2) << "an archive whose folder is gone is not opened";
}

TEST_F(ArchiveListTest, NameColumnTakesTheWidthTheOthersLeave)
{
    Add({ QStringLiteral("a.zip"), LocalTime(2021, 1, 1, 9, 0, 0), 100, 1 });
    // The list must be shown at a fixed size for the column widths to be laid out.
    list.resize(1200, 300);
    list.show();
    list.RebuildList(true);
    int others = 0;
    for (int column = 1; column < ArchiveListView::kColumnCount; ++column)
        others += list.columnWidth(column);
    // Column 0 takes exactly the width the others leave, filling the viewport.
    EXPECT_EQ(list.columnWidth(0) + others, list.viewport()->width());

    for (int column = 1; column < ArchiveListView::kColumnCount; ++column) {
        const int title = list.header()->fontMetrics().horizontalAdvance(list.ColumnTitle(column));
        EXPECT_GT(list.columnWidth(column), title) << "column " << column << " shows its whole title";
    }
    // The date column must be wider than its own text in the list's font, not only wider than its
    // title.
    const int date = list.fontMetrics().horizontalAdvance(list.CellText(0, ArchiveListView::kColumnModified));
    EXPECT_GT(list.columnWidth(ArchiveListView::kColumnModified), date);
}

// Waits for the dialog's worker; the limit only ends a test that hangs.
bool WaitForPlan(PlanDialog* dialog)
{
    // Returns at once if planning has already finished, so a planned signal sent before the
    // connect is not waited on.
    if (dialog->IsPlanned())
        return true;
    QEventLoop loop;
    QObject::connect(dialog, &PlanDialog::planned, &loop, &QEventLoop::quit);
    // The timer quits the loop after 60 seconds. The result then comes from IsPlanned, so a
    // timeout shows up as false.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return dialog->IsPlanned();
}

TEST_F(ArchiveListTest, DestinationIsTheFolderRelativeToTheSource)
{
    struct Case
    {
        QString archive;
        int extractTo;
        QString source;
        QString shown;
    };
    // Extract Here at the source root shows "." and extracting to a folder shows "a/". A trailing
    // slash on the source changes nothing. With no source, or a source elsewhere, the absolute
    // folder is shown.
    const Case cases[] = {
        { QStringLiteral("a.zip"), 1, Source(), QStringLiteral(".") },
        { QStringLiteral("a.zip"), 2, Source(), QStringLiteral("a/") },
        { QStringLiteral("2021/b.zip"), 1, Source() + QLatin1Char('/'), QStringLiteral("2021/") },
        { QStringLiteral("2021/b.zip"), 2, Source(), QStringLiteral("2021/b/") },
        { QStringLiteral("2021/b.zip"), 2, QString(), Source() + QStringLiteral("/2021/b/") },
        { QStringLiteral("2021/b.zip"), 2, Source() + QStringLiteral("/other"),
            Source() + QStringLiteral("/2021/b/") },
        // A name that only starts like the source folder is outside it.
        { QStringLiteral("2021b/c.zip"), 1, Source() + QStringLiteral("/2021"),
            Source() + QStringLiteral("/2021b/") },
        { QStringLiteral("2021/c.zip"), 1, Source() + QStringLiteral("/./2021"), QStringLiteral(".") },
        { QStringLiteral("2021/c.zip"), 1, Source() + QStringLiteral("/x/../2021"), QStringLiteral(".") },
        { QStringLiteral("2021/..x/c.zip"), 1, Source(), QStringLiteral("2021/..x/") },
        { QStringLiteral("2021/b.zip"), 1, QStringLiteral("/"), Source().mid(1) + QStringLiteral("/2021/") },
    };
    for (const Case& c : cases) {
        CXArchiveFile record(Source() + QLatin1Char('/') + c.archive);
        record.SetExtractTo(ExtractTarget(c.extractTo));
        list.SetSourceFolder(c.source);
        // The expected folder names, such as "a/" and "2021/b/", are for this setting turned off.
        settings.SetAutoRenameContainer(false);
        EXPECT_EQ(list.DestinationText(record, UnpackOptionsFrom(settings).extraction), c.shown)
            << c.archive.toStdString() << " " << c.extractTo << " " << c.source.toStdString();
    }
}

// What a user sees in the plan of b.zip: its 2.jpg meets the 2.jpg a.zip
// writes first, its 3.jpg meets the user's own 3.jpg and its 4.jpg is there
// already; nothing is written to find that out.
TEST_F(ArchiveListTest, ShowPlanListsWhatEachPhotoMeetsAndWritesNothing)
{
    // Only .jpg files count as photos for the plan.
    catalogue.SetPhotoExtensions(QStringLiteral(".jpg;"));
    const qint64 time = LocalTime(2021, 3, 15, 14, 5, 8);
    // Each archive entry gets the same fixed DOS time and each record extracts here, so every
    // photo targets the source folder itself.
    const auto addZip = [&](const QString& name, const QList<QPair<QString, QByteArray>>& photos) {
        ZipBuilder zip;
        for (const auto& [photo, data] : photos)
            zip.File(photo, data).DosTime(time);
        ASSERT_TRUE(zip.Write(Source() + QLatin1Char('/') + name));
        CXArchiveFile record(Source() + QLatin1Char('/') + name);
        record.SetPhotos(int(photos.size()));
        record.SetExtractTo(ExtractTarget::Here);
        catalogue.Add(record);
    };
    const auto writeFile = [&](const QString& name, const QByteArray& data) {
        QFile file(Source() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.flush();
        file.setFileTime(QDateTime::fromSecsSinceEpoch(time), QFileDevice::FileModificationTime);
    };
    QDir().mkpath(Source());
    // a.zip's 2.jpg holds different bytes from b.zip's 2.jpg. With a.zip sorted first and both
    // checked, it takes the name first and b.zip's copy is renamed.
    addZip(QStringLiteral("a.zip"), { { "2.jpg", "from a" } });
    addZip(QStringLiteral("b.zip"), { { "2.jpg", "from b" }, { "3.jpg", "three" }, { "4.jpg", "four" } });
    writeFile(QStringLiteral("3.jpg"), "the user's own");
    // 4.jpg has the same bytes and time as b.zip's entry and is expected as a duplicate, while
    // 3.jpg's differing bytes lead to a rename.
    writeFile(QStringLiteral("4.jpg"), "four");
    list.RebuildList(false);
    list.Sort(ArchiveListView::kColumnName, true);
    list.SetRowChecked(RowOf(QStringLiteral("a.zip")), true);
    list.SetRowChecked(RowOf(QStringLiteral("b.zip")), true);
    EXPECT_EQ(Column(ArchiveListView::kColumnDestination), (QStringList { ".", "." }));
    // The listing is taken before the plan and compared after it, to show that planning writes no
    // file.
    const QStringList filesBefore = QDir(Source()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    Select({ RowOf(QStringLiteral("b.zip")) });
    std::unique_ptr<QMenu> menu = list.BuildContextMenu();
    ASSERT_NE(MenuAction(*menu, ArchiveListView::kCommandShowPlan), nullptr);
    EXPECT_TRUE(MenuAction(*menu, ArchiveListView::kCommandShowPlan)->isEnabled());
    // The dialog plans on a worker, so its results are read only after WaitForPlan.
    PlanDialog* dialog = list.ShowPlan();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitForPlan(dialog));

    QStringList rows;
    for (int row = 0; row < dialog->PhotoList()->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = dialog->PhotoList()->topLevelItem(row);
        rows << item->text(PlanDialog::kColumnPhoto) + " -> " + item->text(PlanDialog::kColumnGoesTo) + ": "
                + item->text(PlanDialog::kColumnAction);
    }
    EXPECT_EQ(rows,
        (QStringList { "2.jpg -> 2 (2).jpg: Renamed: the name is taken",
            "3.jpg -> 3 (2).jpg: Renamed: the name is taken",
            "4.jpg -> 4.jpg: Duplicate: an identical copy is there, nothing is written" }));
    // The summary counts the three photos: two renamed and one duplicate.
    EXPECT_EQ(dialog->SummaryText(), QStringLiteral("3 photos: 2 renamed, 1 duplicate"));
    EXPECT_EQ(QDir(Source()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
    dialog->close();

    // Without a.zip in the run, b.zip's 2.jpg has its name free.
    list.SetRowChecked(RowOf(QStringLiteral("a.zip")), false);
    // With a.zip unchecked, nothing else in the run claims 2.jpg, so it goes in under its own name
    // as New.
    Select({ RowOf(QStringLiteral("b.zip")) });
    dialog = list.ShowPlan();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitForPlan(dialog));
    EXPECT_EQ(dialog->PhotoList()->topLevelItem(0)->text(PlanDialog::kColumnGoesTo), QStringLiteral("2.jpg"));
    EXPECT_EQ(dialog->PhotoList()->topLevelItem(0)->text(PlanDialog::kColumnAction), QStringLiteral("New"));
    delete dialog;
}

// Long names are shortened in the middle, not pushed past the right edge with
// what happens to them; the full names stay in the tooltips.
TEST_F(ArchiveListTest, ThePlanKeepsWhatHappensInSightBesideLongNames)
{
    catalogue.SetPhotoExtensions(QStringLiteral(".jpg;"));
    // The long folder, which already holds an IMG_0001.jpg, forces a renamed target inside a very
    // long path.
    const QString folder
        = QStringLiteral("Summer holiday in Cornwall with the grandchildren, beach day and harbour walk");
    const QString photo = folder + QStringLiteral("/IMG_0001.jpg");
    ZipBuilder zip;
    zip.File(photo, "from the archive");
    QDir().mkpath(Source() + QLatin1Char('/') + folder);
    ASSERT_TRUE(zip.Write(Source() + QStringLiteral("/a.zip")));
    QFile taken(Source() + QLatin1Char('/') + photo);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("the user's own");
    taken.close();
    CXArchiveFile record(Source() + QStringLiteral("/a.zip"));
    record.SetPhotos(1);
    record.SetExtractTo(ExtractTarget::Here);
    catalogue.Add(record);
    list.RebuildList(false);
    list.SetRowChecked(0, true);
    Select({ 0 });

    // At 400, 640 and 1400 pixels wide, the action column's right end must stay inside the
    // viewport. The target keeps its renamed file name at the end even when the middle is
    // shortened.
    for (const int width : { 640, 400, 1400 }) {
        // Each round owns its dialog, which is destroyed at the end of the iteration.
        std::unique_ptr<PlanDialog> dialog(list.ShowPlan());
        ASSERT_NE(dialog, nullptr);
        dialog->resize(width, 400);
        ASSERT_TRUE(WaitForPlan(dialog.get()));
        const QAbstractItemView* view = dialog->PhotoList();
        QTreeWidget* photos = dialog->PhotoList();
        const QTreeWidgetItem* item = photos->topLevelItem(0);
        EXPECT_TRUE(item->text(PlanDialog::kColumnGoesTo).endsWith(QStringLiteral("IMG_0001 (2).jpg")));
        // The tooltip carries the full, unshortened photo path.
        EXPECT_EQ(item->toolTip(PlanDialog::kColumnPhoto), photo);
        EXPECT_LE(photos->columnViewportPosition(PlanDialog::kColumnAction)
                + view->sizeHintForColumn(PlanDialog::kColumnAction),
            photos->viewport()->width())
            << "window width " << width;
    }
}

} // namespace

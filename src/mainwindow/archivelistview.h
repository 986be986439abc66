// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxselitem.h"
#include "mainwindow/archiveoutcome.h"
#include "mainwindow/checklistview.h"
#include "mainwindow/preparedrows.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

class CXArchiveFile;
struct ExtractionOptions;
class CXArchiveList;
class StatusLine;
class CXSettings;
class PlanDialog;
class QMenu;
class DesktopLauncher;

// The main window's archive list: one row per catalogued archive, its eight
// columns, the filter by archive kind, the context menu and the double click.
// Row values are catalogue indexes.
class ArchiveListView : public CheckListView
{
    Q_OBJECT

public:
    enum Column
    {
        kColumnName,
        kColumnType,
        kColumnModified,
        kColumnSize,
        kColumnPhotos,
        kColumnFolders,
        kColumnMerge,
        kColumnExtractTo,
        // What the last unpack run did with the archive; empty until then.
        kColumnResult,
        // The folder the photos go to, relative to the source folder.
        kColumnDestination,
        kColumnCount
    };

    enum Filter
    {
        kFilterAll = 0,
        kFilterZip = 1,
        kFilterRar = 2,
    };

    // Commands of the context menu.
    static constexpr int kCommandCheckAll = 32934;
    static constexpr int kCommandUncheckAll = 32929;
    static constexpr int kCommandInvert = 32938;
    static constexpr int kCommandOpen = 32910;
    static constexpr int kCommandShow = 32911;
    static constexpr int kCommandShowAll = 32931;
    static constexpr int kCommandShowZip = 32935;
    static constexpr int kCommandShowRar = 32936;
    static constexpr int kCommandClearList = 32917;
    static constexpr int kCommandShowPlan = 32960;
    static constexpr int kCommandOpenFolder = 32951;

    struct CheckedSummary
    {
        int rows = 0;
        quint64 photoBytes = 0;
        qint64 photos = 0;
    };

    ArchiveListView(CXSettings& settings, CXArchiveList& catalogue, QWidget* parent = nullptr);

    // The status line that rebuilding reports to (may be null).
    void SetStatusLine(StatusLine* status) { m_status = status; }
    // What opens files and folders with the desktop's programs; null: the
    // launcher the program installed.
    void SetLauncher(DesktopLauncher* launcher) { m_launcher = launcher; }
    // The source folder as chosen in the window, for relative names.
    void SetSourceFolder(const QString& folder) { m_sourceFolder = folder; }

    // Inserts the columns with their titles, alignment and stored
    // widths (never narrower than their title or contents need), enables
    // sorting and sorts by the stored column and direction.
    void SetupColumns();
    // Writes the column widths and the sort order into the settings.
    void StoreColumnSettings();

    // Fills the list from the catalogue; returns the number of rows shown.
    // With useAutoCheck new rows are checked per AutoCheck, otherwise each
    // keeps the check it had before, also while the filter hid it.
    int RebuildList(bool useAutoCheck);
    // Makes the rows of records a scan has read, before they are in the
    // catalogue, so that filling the list from that scan (RebuildList with
    // auto-check) only puts them in place. A path keeps the row of its first
    // record, as the catalogue keeps the first record. The settings and the
    // source folder must not change until then; they do not while a scan runs.
    void PrepareRows(const std::vector<CXArchiveFile>& records);
    // Drops the rows made for a scan whose records will not fill the list.
    void ForgetPreparedRows() { m_preparedRows.Clear(); }
    int PreparedRowCount() const { return m_preparedRows.Count(); }
    // Column 0 takes the width the other columns leave, when the setting asks.
    void AutoSizeNameColumn();
    void RetitleNameColumn();
    void RetitleExtractToColumn();
    // Rewrites column 0 or 7 of every row after the options changed, keeping
    // the selected row and the order.
    void RewriteColumn(int column);

    int FindRow(int catalogueIndex) const;
    // Shows what the last unpack run did with the archive in its Result cell
    // and tip; a removed archive's row stays, without a check box. The
    // result stays until the list is filled from a new scan or cleared.
    void ShowUnpackResult(int catalogueIndex, const ArchiveOutcome& outcome);
    void ForgetResults() { m_results.clear(); }
    // While a run works: the Result cell shows text ("Waiting", "12/40
    // photos" with a running mark when working), in place of the archive's
    // last result; empty clears the cell. The item's row is used while it
    // still holds the archive.
    void ShowRunStatus(const CXSelItem& archive, const QString& text, bool working = false);
    // The Result cell's text of the archive's row; empty without one.
    QString ResultText(int catalogueIndex) const { return m_results.value(catalogueIndex).text; }
    // Rewrites the cells of the record's row after it was analysed again.
    void RewriteRow(int catalogueIndex);
    // Over checked rows whose value is a valid catalogue index.
    CheckedSummary CheckedTotals() const;

    int CurrentFilter() const { return m_filter; }
    // Sets the filter and rebuilds without auto-check.
    void SetFilter(int filter);
    // Every scan starts with all archives shown and no hidden checks.
    void ResetFilter()
    {
        m_filter = kFilterAll;
        m_hiddenChecked.clear();
    }

    // While an unpack run goes: no context menu, no sorting, and check boxes
    // change only through SetRowChecked.
    void SetUnpackRunning(bool running);

    // The context menu as it would show now; its actions carry their command
    // numbers as data. Null when no menu is shown (empty list, unpack run).
    std::unique_ptr<QMenu> BuildContextMenu();
    void RunCommand(int command);

    // Texts of the cells of a record's row (the Result cell empty).
    QStringList RowTexts(const CXArchiveFile& record) const;
    QString DisplayName(const CXArchiveFile& record) const;
    // The folder the archive's photos go to (those in folders of the
    // archive go below it), as the extraction plans it.
    static QString Destination(const CXArchiveFile& record, const ExtractionOptions& options);
    // The Destination cell: that folder relative to the source folder ("."
    // for the source folder itself, "model_a/" below it).
    QString DestinationText(const CXArchiveFile& record, const ExtractionOptions& options) const;
    // Opens the plan of the selected archive (placed after the checked
    // archives above it, as Go would take them); null without one selected
    // row. The dialog deletes itself when closed.
    PlanDialog* ShowPlan();
    // The row's tip: the archive's path, where its photos go and, after a
    // run, the first reason something went wrong.
    static QString RowTip(
        const CXArchiveFile& record, const QString& reason, const ExtractionOptions& options);
    static QString ModifiedText(qint64 secondsSinceEpoch);

signals:
    void clearListRequested();
    // The user chose how the names of the archive at archivePath are read:
    // an encoding NameEncodingOptions offers, or "" for automatic.
    void nameEncodingChosen(const QString& archivePath, const QString& encoding);
    // Rebuilding started (true) or ended (false).
    void fillingChanged(bool filling);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawRow(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QString NameColumnTitle() const;
    QString ExtractToColumnTitle() const;
    // The title with the header's margins and sort mark.
    int TitleWidth(int column) const;
    // The width the title and the usual texts of the column need.
    int MinimumColumnWidth(int column) const;
    // The width below which the column is never made: the title, or the
    // usual texts where they must be read whole.
    int LeastColumnWidth(int column) const;
    // The width of the usual short text of the type and the size, 0 for
    // other columns.
    int ShortFormWidth(int column) const;
    void SetStatus(int state, const QString& text);
    void CheckRows(bool checked);
    void InvertAllRows();
    QString FirstSelectedPath() const;
    void OpenArchive();
    void ShowArchiveInFileManager();
    // The folder the selected archive's photos went to in the last run, when
    // it is there; empty otherwise.
    QString SelectedPhotoFolder() const;
    void OpenPhotoFolder();
    DesktopLauncher& Launcher() const;
    // The "Name Encoding" submenu of the selected archive, its choice checked.
    void AddNameEncodingMenu(QMenu& menu, bool many);
    void OnDoubleClicked(QTreeWidgetItem* item);
    void RequestUpdateControls();
    void ApplyResult(int row, int catalogueIndex);
    // The record's row, without its value and check.
    NewRow MakeArchiveRow(const CXArchiveFile& record, const ExtractionOptions& options) const;

    CXSettings& m_settings;
    CXArchiveList& m_catalogue;
    StatusLine* m_status = nullptr;
    DesktopLauncher* m_launcher = nullptr;
    QString m_sourceFolder;
    int m_filter = kFilterAll;
    QSet<int> m_hiddenChecked; // catalogue indexes checked while the filter hides them
    QHash<int, ArchiveOutcome> m_results; // by catalogue index
    PreparedRows m_preparedRows; // by archive path
    bool m_filling = false;
    bool m_unpackRunning = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cxarchivelistctrl.h"

#include "catalogue/archiverow.h"
#include "catalogue/cxarchivelist.h"
#include "controls/cxinformationst.h"
#include "platform/desktoplauncher.h"
#include "settings/cxsettings.h"
#include "util/messagepump.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QStyle>

namespace {

// Floor for the name column in AutoSizeNameColumn, however little room the viewport leaves.
const int kMinimumNameWidth = 120;

// The widest text a cell of the column usually holds, so it is never cut.
QString WidestSample(int column)
{
    switch (column) {
    case CXArchiveListCtrl::kColumnType:
        return QStringLiteral("RAR Archive");
    case CXArchiveListCtrl::kColumnModified:
        return QStringLiteral("12-30-2000  10:00:00 PM");
    case CXArchiveListCtrl::kColumnSize:
        return QStringLiteral("1000 bytes");
    case CXArchiveListCtrl::kColumnPhotos:
        return QStringLiteral("10,000");
    case CXArchiveListCtrl::kColumnFolders:
        return QStringLiteral("1,000");
    case CXArchiveListCtrl::kColumnMerge:
        return QStringLiteral("N/A");
    case CXArchiveListCtrl::kColumnExtractTo:
        return QStringLiteral("Extract to Folder");
    default:
        return QString();
    }
}

// The command number is stored in the action's data; contextMenuEvent reads it back and hands it
// to RunCommand.
QAction* AddCommand(QMenu& menu, const QString& label, int command)
{
    QAction* action = menu.addAction(label);
    action->setData(command);
    return action;
}

} // namespace

CXArchiveListCtrl::CXArchiveListCtrl(CXSettings& settings, CXArchiveList& catalogue, QWidget* parent)
    : CXListCtrl(parent)
    , m_settings(settings)
    , m_catalogue(catalogue)
{
    connect(this, &QTreeWidget::itemDoubleClicked, this, &CXArchiveListCtrl::OnDoubleClicked);
}

QString CXArchiveListCtrl::NameColumnTitle() const
{
    return ArchiveColumnTitles(m_settings).at(::kColumnName);
}

QString CXArchiveListCtrl::ExtractToColumnTitle() const
{
    return ArchiveColumnTitles(m_settings).at(::kColumnExtractTo);
}

// The width is the larger of two needs: the title plus two header margins, the sort mark and 12
// pixels, or the widest sample plus 16 pixels.
int CXArchiveListCtrl::MinimumColumnWidth(int column) const
{
    const QStyle* style = header()->style();
    const int headerRoom = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header())
        + style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header()) + 12;
    const int title = header()->fontMetrics().horizontalAdvance(ColumnTitle(column)) + headerRoom;
    const int cell = fontMetrics().horizontalAdvance(WidestSample(column)) + 16;
    return std::max(title, cell);
}

namespace {

// The setting that keeps each column's width, in column order.
constexpr SettingId kColumnWidthSettings[] = { SettingId::ColumnArchivePathName, SettingId::ColumnArchiveType,
    SettingId::ColumnArchiveLastModified, SettingId::ColumnArchiveFileSize, SettingId::ColumnArchivePhotos,
    SettingId::ColumnArchiveFolders, SettingId::ColumnAutoMergeFolders, SettingId::ColumnSmartExtraction };

} // namespace

// Columns start at their stored widths, read by column number from kColumnWidthSettings, so that
// table's order must follow the columns. Every column but the name column is raised to its
// minimum, since the name column is sized by AutoSizeNameColumn. A stored sort column out of range
// falls back to 0; for example, a stored 9 becomes 0.
void CXArchiveListCtrl::SetupColumns()
{
    struct ColumnSetup
    {
        QString title;
        Qt::Alignment alignment;
    };
    const ColumnSetup columns[kColumnCount] = {
        { QStringLiteral("Archive Name"), Qt::AlignLeft },
        { QStringLiteral("Type"), Qt::AlignHCenter },
        { QStringLiteral("Last Modified"), Qt::AlignRight },
        { QStringLiteral("Size"), Qt::AlignRight },
        { QStringLiteral("Photos"), Qt::AlignRight },
        { QStringLiteral("Folders"), Qt::AlignHCenter },
        { QStringLiteral("Merge Folders"), Qt::AlignHCenter },
        { ExtractToColumnTitle(), Qt::AlignHCenter },
    };
    for (int column = 0; column < kColumnCount; ++column) {
        InsertColumn(column, columns[column].title, columns[column].alignment,
            m_settings.Number(kColumnWidthSettings[column]));
    }
    RetitleNameColumn();
    for (int column = 1; column < kColumnCount; ++column)
        setColumnWidth(column, std::max(columnWidth(column), MinimumColumnWidth(column)));
    EnableSorting(true);
    const int sortColumn = m_settings.Number(SettingId::SortColumn);
    Sort(sortColumn >= 0 && sortColumn < kColumnCount ? sortColumn : 0,
        m_settings.IsOn(SettingId::SortAscending));
}

// An unsorted list has sort column -1, which is stored as 0.
void CXArchiveListCtrl::StoreColumnSettings()
{
    for (int column = 0; column < kColumnCount; ++column)
        m_settings.SetNumber(kColumnWidthSettings[column], columnWidth(column));
    m_settings.SetNumber(SettingId::SortColumn, GetSortColumn() < 0 ? 0 : GetSortColumn());
    m_settings.SetOn(SettingId::SortAscending, IsSortAscending());
}

QString CXArchiveListCtrl::ModifiedText(qint64 secondsSinceEpoch)
{
    return FormatListDateTime(secondsSinceEpoch);
}

QString CXArchiveListCtrl::DisplayName(const CXArchiveFile& record) const
{
    return ArchiveDisplayName(record, m_settings.DisplayArchiveNameAs(), m_sourceFolder);
}

QStringList CXArchiveListCtrl::RowTexts(const CXArchiveFile& record) const
{
    return ArchiveRowTexts(record, m_settings, m_sourceFolder);
}

// Does nothing when no status control is attached.
void CXArchiveListCtrl::SetStatus(int state, const QString& text)
{
    if (!m_status)
        return;
    m_status->SetState(state);
    m_status->SetText(text);
    m_status->SetSecondText(QString());
}

void CXArchiveListCtrl::RequestUpdateControls()
{
    emit updateControlsRequested();
}

// Checks survive the rebuild by catalogue index. With useAutoCheck the visible rows take the
// auto-check setting, and only checked archives now hidden are kept. Without it, earlier hidden
// checks come back. For example, a checked RAR archive at index 4, hidden by the ZIP filter, goes
// into m_hiddenChecked and is checked again when Show All rebuilds the list. Records with -1
// photos never get a row. The result is the number of rows added.
int CXArchiveListCtrl::RebuildList(bool useAutoCheck)
{
    // Archives the filter hides keep their checks for when they show again.
    QSet<int> checkedBefore = useAutoCheck ? QSet<int>() : m_hiddenChecked;
    for (int row = 0; row < RowCount(); ++row) {
        if (IsRowChecked(row))
            checkedBefore.insert(GetRowValue(row));
    }
    m_hiddenChecked.clear();

    // The status and the emptied list are painted before updates are switched off for the fill.
    SetUpdatesSuppressed(true);
    m_filling = true;
    emit fillingChanged(true);
    SetStatus(kStateAddingToList, QString());
    DeleteAllRows();
    repaint();
    RequestUpdateControls();
    PumpPendingMessages();
    setUpdatesEnabled(false);

    int added = 0;
    for (int index = 0; index < m_catalogue.GetCount(); ++index) {
        const CXArchiveFile& record = *m_catalogue.GetAt(index);
        if (record.GetPhotos() == -1)
            continue;
        if ((m_filter == kFilterZip && record.GetArchiveType() == kArchiveRar)
            || (m_filter == kFilterRar && record.GetArchiveType() == kArchiveZip)) {
            if (checkedBefore.contains(index))
                m_hiddenChecked.insert(index);
            continue;
        }
        if (m_status)
            m_status->SetText(record.GetPath());
        const QStringList texts = RowTexts(record);
        const int row = AddRow(texts.first());
        for (int column = 1; column < texts.size(); ++column)
            SetCellText(row, column, texts[column]);
        // The row value is the catalogue index; every lookup from a row goes through it.
        SetRowValue(row, index);
        SetRowTip(row, record.GetPath());
        SetRowChecked(row, useAutoCheck ? m_settings.AutoCheck() : checkedBefore.contains(index));
        ++added;
        PumpPendingMessages();
    }

    // Rows are added in catalogue order, so the stored sort is applied again.
    if (GetSortColumn() >= 0)
        Sort(GetSortColumn(), IsSortAscending());
    SetUpdatesSuppressed(false);
    setUpdatesEnabled(true);
    PumpPendingMessages();
    if (RowCount() > 0) {
        SelectRow(0);
        scrollToTop();
    }
    AutoSizeNameColumn();
    SetStatus(kStateReady, QString());
    m_filling = false;
    emit fillingChanged(false);
    RequestUpdateControls();
    return added;
}

// The name column takes what the viewport leaves after the other columns, but never less than 120
// pixels. For example, a viewport of 900 with 700 in other columns gives 200, and 850 in other
// columns gives 120.
void CXArchiveListCtrl::AutoSizeNameColumn()
{
    if (!m_settings.AutoSizeArchiveNameColumn() || columnCount() < kColumnCount)
        return;
    int others = 0;
    for (int column = 1; column < kColumnCount; ++column)
        others += columnWidth(column);
    const int width = std::max(kMinimumNameWidth, viewport()->width() - others);
    if (width != columnWidth(kColumnName))
        setColumnWidth(kColumnName, width);
}

void CXArchiveListCtrl::RetitleNameColumn()
{
    SetColumnTitle(kColumnName, NameColumnTitle());
}

void CXArchiveListCtrl::RetitleExtractToColumn()
{
    SetColumnTitle(kColumnExtractTo, ExtractToColumnTitle());
}

// Rewrites one column's title and cells from fresh row texts. With an empty catalogue only the
// title changes. The list is re-sorted because the column may be the sort key, and the selection
// is restored by catalogue index, since the rows may have moved.
void CXArchiveListCtrl::RewriteColumn(int column)
{
    if (column == kColumnExtractTo)
        RetitleExtractToColumn();
    else if (column == kColumnName)
        RetitleNameColumn();
    if (m_catalogue.GetCount() == 0)
        return;
    const QList<int> selected = SelectedRows();
    const int remembered = selected.isEmpty() ? -1 : GetRowValue(selected.first());
    SetUpdatesSuppressed(true);
    setUpdatesEnabled(false);
    for (int row = 0; row < RowCount(); ++row) {
        if (const CXArchiveFile* record = m_catalogue.GetAt(GetRowValue(row)))
            SetCellText(row, column, RowTexts(*record).at(column));
    }
    if (GetSortColumn() >= 0)
        Sort(GetSortColumn(), IsSortAscending());
    setUpdatesEnabled(true);
    SetUpdatesSuppressed(false);
    const int row = FindRow(remembered);
    if (row >= 0)
        SelectRow(row);
}

// Linear search by catalogue index; returns -1 when the archive has no row.
int CXArchiveListCtrl::FindRow(int catalogueIndex) const
{
    for (int row = 0; row < RowCount(); ++row) {
        if (GetRowValue(row) == catalogueIndex)
            return row;
    }
    return -1;
}

// Appends the last unpack result to the row tip; an archive without a record or a row is skipped.
void CXArchiveListCtrl::ShowUnpackResult(int catalogueIndex, bool extractedWhole)
{
    const CXArchiveFile* record = m_catalogue.GetAt(catalogueIndex);
    const int row = FindRow(catalogueIndex);
    if (record && row >= 0)
        SetRowTip(row,
            record->GetPath() + QStringLiteral("\nLast unpack: ")
                + UnpackResultText(*record, extractedWhole));
}

// Rows whose index no longer resolves to a record are neither counted nor summed.
CXArchiveListCtrl::CheckedSummary CXArchiveListCtrl::CheckedTotals() const
{
    CheckedSummary summary;
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsRowChecked(row))
            continue;
        const CXArchiveFile* record = m_catalogue.GetAt(GetRowValue(row));
        if (!record)
            continue;
        ++summary.rows;
        summary.photoBytes += record->GetPhotoBytes();
        summary.photos += record->GetPhotos();
    }
    return summary;
}

// Rebuilds without auto-check, so checks, including hidden ones, are kept.
void CXArchiveListCtrl::SetFilter(int filter)
{
    m_filter = filter;
    RebuildList(false);
}

void CXArchiveListCtrl::SetUnpackRunning(bool running)
{
    m_unpackRunning = running;
    SetUserCheckChangesLocked(running);
    EnableSorting(!running);
}

// No menu is built when the list is empty or an unpack runs. With several rows selected, the check
// labels say Selected and the single-archive commands and Clear List are disabled. The ZIP and RAR
// filters are enabled only when both kinds exist; otherwise only Show All can show as checked.
std::unique_ptr<QMenu> CXArchiveListCtrl::BuildContextMenu()
{
    if (RowCount() == 0 || m_unpackRunning)
        return nullptr;
    const bool many = SelectedRows().size() > 1;
    const bool bothKinds = m_catalogue.GetZipCount() > 0 && m_catalogue.GetRarCount() > 0;

    auto menu = std::make_unique<QMenu>(this);
    AddCommand(
        *menu, many ? QStringLiteral("Check Selected") : QStringLiteral("Check All"), kCommandCheckAll);
    AddCommand(
        *menu, many ? QStringLiteral("Uncheck Selected") : QStringLiteral("Uncheck All"), kCommandUncheckAll);
    AddCommand(*menu, QStringLiteral("Invert Selected"), kCommandInvert);
    menu->addSeparator();
    AddCommand(*menu, QStringLiteral("Open with Default Application"), kCommandOpen)->setEnabled(!many);
    AddCommand(*menu, QStringLiteral("Show in File Manager"), kCommandShow)->setEnabled(!many);
    menu->addSeparator();
    QMenu* filter = menu->addMenu(QStringLiteral("Filter"));
    const std::pair<int, QString> filters[] = {
        { kCommandShowAll, QStringLiteral("Show All") },
        { kCommandShowZip, QStringLiteral("Show *.zip files") },
        { kCommandShowRar, QStringLiteral("Show *.rar files") },
    };
    for (const auto& [command, label] : filters) {
        QAction* action = AddCommand(*filter, label, command);
        action->setCheckable(true);
        const int filterValue = command == kCommandShowAll ? kFilterAll
            : command == kCommandShowZip                   ? kFilterZip
                                                           : kFilterRar;
        action->setChecked(m_filter == filterValue && (filterValue == kFilterAll || bothKinds));
        action->setEnabled(filterValue == kFilterAll || bothKinds);
    }
    menu->addSeparator();
    AddCommand(*menu, QStringLiteral("Clear List"), kCommandClearList)->setEnabled(!many);
    return menu;
}

// A menu opened from the keyboard is placed at the bottom-left of the current item, and no menu
// appears without an item.
void CXArchiveListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QTreeWidgetItem* item
        = event->reason() == QContextMenuEvent::Mouse ? itemAt(event->pos()) : currentItem();
    if (!item)
        return;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (!menu)
        return;
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
        ? event->globalPos()
        : viewport()->mapToGlobal(visualItemRect(item).bottomLeft());
    if (QAction* chosen = menu->exec(at))
        RunCommand(chosen->data().toInt());
}

void CXArchiveListCtrl::RunCommand(int command)
{
    switch (command) {
    case kCommandCheckAll:
        CheckRows(true);
        break;
    case kCommandUncheckAll:
        CheckRows(false);
        break;
    case kCommandInvert:
        InvertAllRows();
        break;
    case kCommandOpen:
        OpenArchive();
        break;
    case kCommandShow:
        ShowArchiveInFileManager();
        break;
    case kCommandShowAll:
        SetFilter(kFilterAll);
        break;
    case kCommandShowZip:
        SetFilter(kFilterZip);
        break;
    case kCommandShowRar:
        SetFilter(kFilterRar);
        break;
    case kCommandClearList:
        emit clearListRequested();
        break;
    default:
        break;
    }
}

// With fewer than two rows selected every row changes, matching the Check All label; otherwise
// only the selected rows change.
void CXArchiveListCtrl::CheckRows(bool checked)
{
    const QList<int> selected = SelectedRows();
    SetUpdatesSuppressed(true);
    if (selected.size() < 2) {
        for (int row = 0; row < RowCount(); ++row)
            SetRowChecked(row, checked);
    } else {
        for (const int row : selected)
            SetRowChecked(row, checked);
    }
    SetUpdatesSuppressed(false);
    viewport()->update();
    RequestUpdateControls();
}

// Every row is inverted, whatever the selection.
void CXArchiveListCtrl::InvertAllRows()
{
    SetUpdatesSuppressed(true);
    for (int row = 0; row < RowCount(); ++row)
        SetRowChecked(row, !IsRowChecked(row));
    SetUpdatesSuppressed(false);
    viewport()->update();
    RequestUpdateControls();
}

// Returns an empty string when nothing is selected or the row's record is gone.
QString CXArchiveListCtrl::FirstSelectedPath() const
{
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return QString();
    const CXArchiveFile* record = m_catalogue.GetAt(GetRowValue(selected.first()));
    return record ? record->GetPath() : QString();
}

// The archive is opened only when its folder still exists; the wait cursor covers the launch.
void CXArchiveListCtrl::OpenArchive()
{
    const QString path = FirstSelectedPath();
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CurrentDesktopLauncher().OpenWithDefault(path);
    QApplication::restoreOverrideCursor();
    setFocus();
}

void CXArchiveListCtrl::ShowArchiveInFileManager()
{
    const QString path = FirstSelectedPath();
    if (path.isEmpty())
        return;
    CurrentDesktopLauncher().RevealInFileManager(path);
    setFocus();
}

// The double-click setting picks between opening the archive and showing it in the file manager.
void CXArchiveListCtrl::OnDoubleClicked(QTreeWidgetItem* item)
{
    if (!item || RowCount() == 0)
        return;
    if (m_settings.DblClickBehavior() == DoubleClickAction::OpenArchive)
        OpenArchive();
    else
        ShowArchiveInFileManager();
}

// Keeps the name column filling the width after each resize.
void CXArchiveListCtrl::resizeEvent(QResizeEvent* event)
{
    CXListCtrl::resizeEvent(event);
    AutoSizeNameColumn();
}

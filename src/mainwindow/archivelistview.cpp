// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/archivelistview.h"

#include "catalogue/archiverow.h"
#include "catalogue/cxarchivelist.h"
#include "controls/messageboxes.h"
#include "controls/statusline.h"
#include "extract/photodestination.h"
#include "mainwindow/plandialog.h"
#include "platform/desktoplauncher.h"
#include "runs/unpackoptions.h"
#include "settings/cxsettings.h"
#include "util/nameencoding.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QStyle>

#include <optional>
#include <utility>

namespace {

// The name column never becomes narrower than this, or than its own title, whichever is wider.
const int kMinimumNameWidth = 120;

// The widest text a cell of the column usually holds, so it is never cut.
QString WidestSample(int column)
{
    // MinimumColumnWidth measures these texts. The name column, and any column that is not listed,
    // gets an empty sample of width zero, so its title alone sets its minimum.
    switch (column) {
    case ArchiveListView::kColumnType:
        return QStringLiteral("RAR Archive");
    case ArchiveListView::kColumnModified:
        return QStringLiteral("12-30-2000  10:00:00 PM");
    case ArchiveListView::kColumnSize:
        return QStringLiteral("1000 bytes");
    case ArchiveListView::kColumnPhotos:
        return QStringLiteral("10,000");
    case ArchiveListView::kColumnFolders:
        return QStringLiteral("1,000");
    case ArchiveListView::kColumnMerge:
        return QStringLiteral("N/A");
    case ArchiveListView::kColumnExtractTo:
        return ArchiveListView::tr("Extract to Folder");
    case ArchiveListView::kColumnResult:
        return ArchiveListView::tr("Extracted with errors");
    case ArchiveListView::kColumnDestination:
        return QStringLiteral("model_a/");
    default:
        return QString();
    }
}

// True when every step of the relative path is a name: not empty, "." or
// "..". An empty path has no steps.
bool PlainSteps(QStringView path)
{
    // For example "a/b" passes, while "a//b", "./a" and "a/.." fail.
    if (path.isEmpty())
        return true;
    for (const QStringView name : path.tokenize(u'/')) {
        if (name.isEmpty() || name == u"." || name == u"..")
            return false;
    }
    return true;
}

// The part of folder (ending in "/") below the absolute folder base, when
// both are plain paths: what QDir::relativeFilePath gives, with the final
// "/", or "" for base itself. Nothing otherwise.
std::optional<QString> PlainlyBelow(const QString& folder, QStringView base)
{
    // A trailing slash of base is dropped, so "/src/" and "/src" act the same; the root "/" is
    // kept whole.
    if (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    // base has to be absolute with only plain names, and folder has to end in "/".
    if (!base.startsWith(u'/') || !folder.endsWith(u'/') || !PlainSteps(base.mid(1)))
        return std::nullopt;
    // start is where the rest of folder begins: 1 for the root, or base.size() + 1 to step over
    // the separator, so 5 for "/src".
    const qsizetype start = base.size() == 1 ? 1 : base.size() + 1;
    // folder has to go on from base with a slash: "/srcx/" starts with "/src", but at(4) is 'x',
    // so it is refused. "/src/" itself gives an empty rest.
    if (!folder.startsWith(base) || folder.size() < start || folder.at(start - 1) != u'/')
        return std::nullopt;
    const QStringView rest = QStringView(folder).mid(start);
    // The final slash of rest is chopped off before its steps are checked. For example,
    // PlainlyBelow("/src/a/b/", "/src") checks "a/b" and returns "a/b/".
    if (!PlainSteps(rest.chopped(rest.isEmpty() ? 0 : 1)))
        return std::nullopt;
    return rest.toString();
}

// The usual short text of a column that is still read whole when room is
// short: the type of a ZIP archive and the size of a photo archive.
QString ShortSample(int column)
{
    switch (column) {
    case ArchiveListView::kColumnType:
        return QStringLiteral("Zip File");
    case ArchiveListView::kColumnSize:
        return QStringLiteral("9.99 MB");
    default:
        return QString();
    }
}

// The return after the switch covers a value that matches no case.
QStyle::StandardPixmap OutcomeIcon(ArchiveOutcome::Kind kind)
{
    switch (kind) {
    case ArchiveOutcome::Kind::Extracted:
        return QStyle::SP_DialogApplyButton;
    case ArchiveOutcome::Kind::ExtractedWithErrors:
        return QStyle::SP_MessageBoxWarning;
    case ArchiveOutcome::Kind::Failed:
        return QStyle::SP_MessageBoxCritical;
    case ArchiveOutcome::Kind::SkippedDuplicates:
        return QStyle::SP_MessageBoxInformation;
    case ArchiveOutcome::Kind::Stopped:
        return QStyle::SP_MediaStop;
    case ArchiveOutcome::Kind::Removed:
        return QStyle::SP_TrashIcon;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The command number kept in the action's data is what contextMenuEvent hands to RunCommand.
QAction* AddCommand(QMenu& menu, const QString& label, int command)
{
    QAction* action = menu.addAction(label);
    action->setData(command);
    return action;
}

} // namespace

ArchiveListView::ArchiveListView(CXSettings& settings, CXArchiveList& catalogue, QWidget* parent)
    : CheckListView(parent)
    , m_settings(settings)
    , m_catalogue(catalogue)
{
    connect(this, &QTreeWidget::itemDoubleClicked, this, &ArchiveListView::OnDoubleClicked);
    // Tips are made when shown: one for every row was a good part of the
    // time a long list takes to fill.
    SetTipSource([this](qint32 catalogueIndex) {
        const CXArchiveFile* record = m_catalogue.At(catalogueIndex);
        // An index the catalogue no longer holds gets no tip.
        return record ? RowTip(
                   *record, m_results.value(catalogueIndex).reason, UnpackOptionsFrom(m_settings).extraction)
                      : QString();
    });
    // The arrow of the sorted column needs room of its own.
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this] { AutoSizeNameColumn(); });
}

QString ArchiveListView::NameColumnTitle() const
{
    return ArchiveColumnTitles(m_settings).at(::kColumnName);
}

QString ArchiveListView::ExtractToColumnTitle() const
{
    return ArchiveColumnTitles(m_settings).at(::kColumnExtractTo);
}

// For example, with a margin of 4 and a header 24 pixels high, a title gets 9 pixels of room, or 9
// + 12 + 8 = 29 on the sorted column.
int ArchiveListView::TitleWidth(int column) const
{
    // The header's margins on both sides and a pixel for rounding; the sorted
    // column's arrow takes half the header's height and two more margins.
    const int margin = header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
    int room = 2 * margin + 1;
    if (header()->isSortIndicatorShown() && header()->sortIndicatorSection() == column)
        room += header()->sizeHint().height() / 2 + 2 * margin;
    return header()->fontMetrics().horizontalAdvance(ColumnTitle(column)) + room;
}

int ArchiveListView::MinimumColumnWidth(int column) const
{
    // 12 pixels of cell padding are added. Result also holds an icon: the view's icon size when
    // set, else the style's small icon size, plus 4.
    int cell = fontMetrics().horizontalAdvance(WidestSample(column)) + 12;
    if (column == kColumnResult)
        cell += iconSize().width() > 0 ? iconSize().width() + 4
                                       : style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
    // A column has to fit both its title and its usual text, whichever is wider.
    return std::max(TitleWidth(column), cell);
}

// This is the floor of the second shrinking pass of AutoSizeNameColumn, under which a column never
// goes.
int ArchiveListView::LeastColumnWidth(int column) const
{
    // The date and the verdict are read whole; other texts may be shortened.
    if (column == kColumnModified || column == kColumnExtractTo)
        return MinimumColumnWidth(column);
    return TitleWidth(column);
}

// Zero for a column with no short sample, so the first pass's floor falls back to
// LeastColumnWidth.
int ArchiveListView::ShortFormWidth(int column) const
{
    const QString sample = ShortSample(column);
    if (sample.isEmpty())
        return 0;
    // The cell keeps a text margin on both sides.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(sample) + 2 * margin;
}

namespace {

// The setting that keeps each column's width, in column order.
constexpr SettingId kColumnWidthSettings[] = { SettingId::ColumnArchivePathName, SettingId::ColumnArchiveType,
    SettingId::ColumnArchiveLastModified, SettingId::ColumnArchiveFileSize, SettingId::ColumnArchivePhotos,
    SettingId::ColumnArchiveFolders, SettingId::ColumnAutoMergeFolders, SettingId::ColumnSmartExtraction };

} // namespace

void ArchiveListView::SetupColumns()
{
    struct ColumnSetup
    {
        QString title;
        Qt::Alignment alignment;
    };
    // The entries follow the kColumn index order, one for each of the kColumnCount columns, and
    // InsertColumn receives them at those indices.
    const ColumnSetup columns[kColumnCount] = {
        { tr("Archive Name"), Qt::AlignLeft },
        { tr("Type"), Qt::AlignHCenter },
        { tr("Last Modified"), Qt::AlignRight },
        { tr("Size"), Qt::AlignRight },
        { tr("Photos"), Qt::AlignRight },
        { tr("Folders"), Qt::AlignHCenter },
        { tr("Merge Folders"), Qt::AlignHCenter },
        { ExtractToColumnTitle(), Qt::AlignHCenter },
        { tr("Result"), Qt::AlignLeft },
        { tr("Destination"), Qt::AlignLeft },
    };
    for (int column = 0; column < kColumnCount; ++column) {
        // The widths of Result and Destination are not kept: they start at
        // what their titles and usual texts need.
        const int width = column < kColumnResult ? m_settings.Number(kColumnWidthSettings[column]) : 0;
        InsertColumn(column, columns[column].title, columns[column].alignment, width);
    }
    // The name column's title depends on the settings, so it replaces the fixed title inserted
    // above.
    RetitleNameColumn();
    // Column 0 is skipped because AutoSizeNameColumn gives the name column whatever room is left.
    for (int column = 1; column < kColumnCount; ++column)
        setColumnWidth(column, std::max(columnWidth(column), MinimumColumnWidth(column)));
    // The result shows beside the name, where it is seen without scrolling.
    header()->moveSection(header()->visualIndex(kColumnResult), 1);
    // A narrow Result cell keeps the start of its word ("Extrac…").
    if (!itemDelegateForColumn(kColumnResult))
        setItemDelegateForColumn(kColumnResult, new ElideRightDelegate(this));
    EnableSorting(true);
    const int sortColumn = m_settings.Number(SettingId::SortColumn);
    // A stored sort column out of range, for example from a damaged setting, falls back to column
    // 0.
    Sort(sortColumn >= 0 && sortColumn < kColumnCount ? sortColumn : 0,
        m_settings.IsOn(SettingId::SortAscending));
}

void ArchiveListView::StoreColumnSettings()
{
    // These are the same columns whose widths SetupColumns reads back.
    for (int column = 0; column < kColumnResult; ++column)
        m_settings.SetNumber(kColumnWidthSettings[column], columnWidth(column));
    // An unsorted list (-1) is stored as column 0, which keeps the stored value in the range
    // SetupColumns accepts.
    m_settings.SetNumber(SettingId::SortColumn, GetSortColumn() < 0 ? 0 : GetSortColumn());
    m_settings.SetOn(SettingId::SortAscending, IsSortAscending());
}

QString ArchiveListView::ModifiedText(qint64 secondsSinceEpoch)
{
    return FormatListDateTime(secondsSinceEpoch);
}

QString ArchiveListView::DisplayName(const CXArchiveFile& record) const
{
    return ArchiveDisplayName(record, m_settings.DisplayArchiveNameAs(), m_sourceFolder);
}

QStringList ArchiveListView::RowTexts(const CXArchiveFile& record) const
{
    return ArchiveRowTexts(record, m_settings, m_sourceFolder);
}

void ArchiveListView::SetStatus(int state, const QString& text)
{
    if (!m_status)
        return;
    m_status->SetState(state);
    m_status->SetText(text);
    m_status->SetSecondText(QString());
}

void ArchiveListView::RequestUpdateControls()
{
    emit updateControlsRequested();
}

// Returns the number of rows now shown. With useAutoCheck (a list from a new scan) the checks come
// from the AutoCheck setting; otherwise each archive keeps the check it had, even across a filter
// change.
int ArchiveListView::RebuildList(bool useAutoCheck)
{
    // Archives the filter hides keep their checks for when they show again.
    QSet<int> checkedBefore = useAutoCheck ? QSet<int>() : m_hiddenChecked;
    // Row values are catalogue indices, so the checks survive the rows being deleted and made
    // again.
    for (int row = 0; row < RowCount(); ++row) {
        if (IsRowChecked(row))
            checkedBefore.insert(GetRowValue(row));
    }
    m_hiddenChecked.clear();
    // A list filled from a new scan has no results yet.
    if (useAutoCheck)
        m_results.clear();

    SetUpdatesSuppressed(true);
    m_filling = true;
    emit fillingChanged(true);
    SetStatus(kStateAddingToList, QString());
    DeleteAllRows();
    RequestUpdateControls();

    // Rows made while the scan ran serve once, for the list filled from it.
    PreparedRows prepared = std::exchange(m_preparedRows, {});
    // Rows prepared during a scan belong to the list filled from that scan; any other refill
    // builds its rows afresh.
    if (!useAutoCheck)
        prepared.Clear();

    const ExtractionOptions options = UnpackOptionsFrom(m_settings).extraction;
    std::vector<NewRow> rows;
    for (int index = 0; index < m_catalogue.Count(); ++index) {
        const CXArchiveFile& record = *m_catalogue.At(index);
        // A record whose photo count is -1 gets no row and is not counted in the returned total.
        if (record.GetPhotos() == -1)
            continue;
        // The ZIP filter hides RAR archives and the RAR filter hides ZIP ones; a hidden archive
        // that was checked is remembered in m_hiddenChecked.
        if ((m_filter == kFilterZip && record.GetArchiveType() == kArchiveRar)
            || (m_filter == kFilterRar && record.GetArchiveType() == kArchiveZip)) {
            if (checkedBefore.contains(index))
                m_hiddenChecked.insert(index);
            continue;
        }
        // A prepared row is found by the archive's path; when there is none, the row is built now
        // with the current extraction options.
        std::optional<NewRow> made = prepared.Take(record.GetPath());
        NewRow& row = rows.emplace_back(made ? std::move(*made) : MakeArchiveRow(record, options));
        // value is the catalogue index that GetRowValue later gives back for this row.
        row.value = index;
        row.checked = useAutoCheck ? m_settings.AutoCheck() : checkedBefore.contains(index);
    }

    // All rows go in at once, whole and sorted, with the view's updates off;
    // laying it out after every row would cost time growing with the square
    // of the rows.
    setUpdatesEnabled(false);
    const int shown = int(rows.size());
    ReplaceRows(std::move(rows));
    // The rows are new items, so stored results are applied to them again; after a new scan
    // m_results was cleared and this is skipped.
    if (!m_results.isEmpty()) {
        for (int row = 0; row < RowCount(); ++row)
            ApplyResult(row, GetRowValue(row));
    }
    setUpdatesEnabled(true);
    SetUpdatesSuppressed(false);
    if (RowCount() > 0) {
        SelectRow(0);
        scrollToTop();
    }
    // The status and fillingChanged calls bracket the fill, so listeners see it as one step, and
    // the name column is fitted once at the end.
    AutoSizeNameColumn();
    SetStatus(kStateReady, QString());
    m_filling = false;
    emit fillingChanged(false);
    RequestUpdateControls();
    return shown;
}

CheckListView::NewRow ArchiveListView::MakeArchiveRow(
    const CXArchiveFile& record, const ExtractionOptions& options) const
{
    NewRow row;
    row.texts = RowTexts(record);
    // RowTexts may give fewer texts than there are columns; padding makes the Destination index
    // valid.
    while (row.texts.size() < kColumnCount)
        row.texts << QString();
    row.texts[kColumnDestination] = DestinationText(record, options);
    // The date and size sort by these numbers rather than by their displayed text, so "9.99 MB"
    // and "1000 bytes" compare as values.
    row.sortKeys
        = { { kColumnModified, record.GetModified() }, { kColumnSize, qint64(record.GetPhotoBytes()) } };
    return row;
}

// Rows are built while the scan runs and kept by path; RebuildList(true) takes them instead of
// building its own.
void ArchiveListView::PrepareRows(const std::vector<CXArchiveFile>& records)
{
    const ExtractionOptions options = UnpackOptionsFrom(m_settings).extraction;
    for (const CXArchiveFile& record : records)
        m_preparedRows.Add(record.GetPath(), MakeArchiveRow(record, options));
}

void ArchiveListView::AutoSizeNameColumn()
{
    // Nothing happens while the setting is off or before SetupColumns has made every column.
    if (!m_settings.AutoSizeArchiveNameColumn() || columnCount() < kColumnCount)
        return;
    const int room = viewport()->width();
    const int nameLeast = std::max(kMinimumNameWidth, TitleWidth(kColumnName));
    std::vector<int> others;
    for (int column = 1; column < columnCount(); ++column) {
        if (!isColumnHidden(column))
            others.push_back(column);
    }
    // The total width of the visible columns other than the name column.
    const auto sum = [this, &others] {
        int total = 0;
        for (const int column : others)
            total += columnWidth(column);
        return total;
    };
    // Every column starts at least as wide as its title and usual texts
    // need. Short of room, the columns give up first what those texts do
    // not need, then, in proportion, what their titles do not need.
    for (const int column : others)
        setColumnWidth(column, std::max(columnWidth(column), MinimumColumnWidth(column)));
    if (room - sum() < nameLeast) {
        for (const int column : others)
            setColumnWidth(column, MinimumColumnWidth(column));
    }
    // The type and the size keep their usual short forms while other
    // columns have room to give; only then do they give up to their titles.
    for (const bool keepShortForms : { true, false }) {
        // The first pass keeps the short forms of type and size; the second lets every column go
        // down to LeastColumnWidth.
        const auto floor = [this, keepShortForms](int column) {
            const int least = LeastColumnWidth(column);
            return keepShortForms ? std::max(least, ShortFormWidth(column)) : least;
        };
        // The deficit is how far short of nameLeast the name column would fall; at zero or less
        // nothing more is taken.
        const int deficit = nameLeast - (room - sum());
        if (deficit <= 0)
            break;
        int slack = 0;
        for (const int column : others)
            slack += std::max(0, columnWidth(column) - floor(column));
        for (const int column : others) {
            const int own = std::max(0, columnWidth(column) - floor(column));
            // With slack no larger than the deficit, every column gives all it can. Otherwise each
            // gives its share rounded up: with a deficit of 40 and slack of 100, a column with 30
            // to spare gives ceil(30 × 40 / 100) = 12. Rounding up may take slightly more than the
            // deficit, never less.
            const int give = slack <= deficit ? own : int((qint64(own) * deficit + slack - 1) / slack);
            setColumnWidth(column, columnWidth(column) - give);
        }
    }
    // The name column takes all that is left, but never less than nameLeast; if room is still
    // short, the row is wider than the viewport and scrolls.
    const int width = std::max(nameLeast, room - sum());
    // The width is only set when it changes, which saves a needless relayout on every resize.
    if (width != columnWidth(kColumnName))
        setColumnWidth(kColumnName, width);
}

void ArchiveListView::RetitleNameColumn()
{
    SetColumnTitle(kColumnName, NameColumnTitle());
}

void ArchiveListView::RetitleExtractToColumn()
{
    SetColumnTitle(kColumnExtractTo, ExtractToColumnTitle());
}

void ArchiveListView::RewriteColumn(int column)
{
    if (column == kColumnExtractTo)
        RetitleExtractToColumn();
    else if (column == kColumnName)
        RetitleNameColumn();
    if (m_catalogue.Count() == 0)
        return;
    const QList<int> selected = SelectedRows();
    // The selected archive is kept by its catalogue index, since the sort below may move it to
    // another row.
    const int remembered = selected.isEmpty() ? -1 : GetRowValue(selected.first());
    const ExtractionOptions options = UnpackOptionsFrom(m_settings).extraction;
    SetUpdatesSuppressed(true);
    setUpdatesEnabled(false);
    for (int row = 0; row < RowCount(); ++row) {
        const CXArchiveFile* record = m_catalogue.At(GetRowValue(row));
        if (!record)
            continue;
        // RowTexts builds every text of the row, but only the one of the column being rewritten is
        // used.
        SetCellText(row, column, RowTexts(*record).at(column));
        // Where the photos go follows the verdict (the tip follows by itself).
        if (column == kColumnExtractTo)
            SetCellText(row, kColumnDestination, DestinationText(*record, options));
    }
    // The texts of the sorted column may have changed, so the rows are sorted again.
    if (GetSortColumn() >= 0)
        Sort(GetSortColumn(), IsSortAscending());
    setUpdatesEnabled(true);
    SetUpdatesSuppressed(false);
    // The archive is selected again wherever the sort put it, if it is still listed.
    const int row = FindRow(remembered);
    if (row >= 0)
        SelectRow(row);
}

int ArchiveListView::FindRow(int catalogueIndex) const
{
    return FindRowByValue(catalogueIndex);
}

void ArchiveListView::RewriteRow(int catalogueIndex)
{
    const CXArchiveFile* record = m_catalogue.At(catalogueIndex);
    const int row = FindRow(catalogueIndex);
    if (!record || row < 0)
        return;
    const QStringList texts = RowTexts(*record);
    // RowTexts may hold fewer texts than there are columns, so the destination is set on its own.
    for (int column = 0; column < texts.size(); ++column)
        SetCellText(row, column, texts[column]);
    SetCellText(row, kColumnDestination, DestinationText(*record, UnpackOptionsFrom(m_settings).extraction));
    RequestUpdateControls();
}

void ArchiveListView::ShowUnpackResult(int catalogueIndex, const ArchiveOutcome& outcome)
{
    // The result is stored even for an archive the filter hides; RebuildList applies it when its
    // row comes back.
    m_results.insert(catalogueIndex, outcome);
    const int row = FindRow(catalogueIndex);
    if (row >= 0)
        ApplyResult(row, catalogueIndex);
}

void ArchiveListView::ShowRunStatus(const CXSelItem& archive, const QString& text, bool working)
{
    // The stored result is dropped, so a later rebuild does not replace this live status with an
    // old result.
    m_results.remove(archive.index);
    // archive.row is used only when it still holds this archive; sorting or filtering may have
    // moved it, in which case it is searched for.
    const bool rowHolds
        = archive.row >= 0 && archive.row < RowCount() && GetRowValue(archive.row) == archive.index;
    const int row = rowHolds ? archive.row : FindRow(archive.index);
    QTreeWidgetItem* item = row >= 0 ? topLevelItem(row) : nullptr;
    if (!item)
        return;
    item->setText(kColumnResult, text);
    item->setIcon(kColumnResult, working ? style()->standardIcon(QStyle::SP_MediaPlay) : QIcon());
}

QString ArchiveListView::Destination(const CXArchiveFile& record, const ExtractionOptions& options)
{
    // The folder the extraction starts from, as it will plan each photo.
    if (ExtractionMode(options, record) == ExtractTarget::Folder)
        return record.GetFolder() + ContainerFolderName(options, record.GetPath()) + QLatin1Char('/');
    return record.GetFolder();
}

QString ArchiveListView::DestinationText(const CXArchiveFile& record, const ExtractionOptions& options) const
{
    const QString folder = Destination(record, options);
    if (m_sourceFolder.isEmpty())
        return folder;
    // Most destinations lie plainly below the source folder: their text is
    // the rest of the path, found without QDir's cleaning of both paths.
    if (const std::optional<QString> below = PlainlyBelow(folder, m_sourceFolder))
        return below->isEmpty() ? QStringLiteral(".") : *below;
    // A path that is not plainly below the source folder is left to QDir, which cleans both paths.
    const QString relative = QDir(m_sourceFolder).relativeFilePath(folder);
    if (relative == QLatin1String("."))
        return relative;
    // A folder outside the source folder is shown whole.
    return relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") ? folder
                                                                                        : relative + u'/';
}

PlanDialog* ArchiveListView::ShowPlan()
{
    // A plan needs exactly one selected row; otherwise there is no dialog and the result is null.
    const QList<int> selected = SelectedRows();
    const CXArchiveFile* chosen
        = selected.size() == 1 ? m_catalogue.At(GetRowValue(selected.first())) : nullptr;
    if (!chosen)
        return nullptr;
    // The checked archives above it are unpacked first: their photos may
    // take the names this archive's photos want. Every photo goes below its
    // archive's destination, so only archives whose destinations lie one
    // within the other can meet.
    const UnpackOptions options = UnpackOptionsFrom(m_settings);
    const QString destination = Destination(*chosen, options.extraction);
    QList<CXArchiveFile> records;
    // Only rows shown above the selected one count, checked and not removed, in the list's present
    // order.
    for (int row = 0; row < selected.first(); ++row) {
        const CXArchiveFile* record = m_catalogue.At(GetRowValue(row));
        if (!record || !IsRowChecked(row) || record->GetRemoved())
            continue;
        const QString other = Destination(*record, options.extraction);
        // This is a string prefix test: "/src/" and "/src/a/" meet, and a folder meets itself.
        if (other.startsWith(destination) || destination.startsWith(other))
            records.append(*record);
    }
    records.append(*chosen);
    auto* dialog = new PlanDialog(options, m_catalogue.GetPhotoExtensions(), m_sourceFolder, records, this);
    // The dialog deletes itself when closed, so the returned pointer is only good while it is
    // open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

QString ArchiveListView::RowTip(
    const CXArchiveFile& record, const QString& reason, const ExtractionOptions& options)
{
    QString tip
        = record.GetPath() + QLatin1Char('\n') + tr("Photos go to: %1").arg(Destination(record, options));
    if (!reason.isEmpty())
        tip += QLatin1Char('\n') + reason;
    return tip;
}

void ArchiveListView::ApplyResult(int row, int catalogueIndex)
{
    const auto found = m_results.constFind(catalogueIndex);
    const CXArchiveFile* record = m_catalogue.At(catalogueIndex);
    QTreeWidgetItem* item = topLevelItem(row);
    // A row with no stored result keeps whatever it shows.
    if (found == m_results.constEnd() || !record || !item)
        return;
    item->setText(kColumnResult, found->text);
    item->setIcon(kColumnResult, style()->standardIcon(OutcomeIcon(found->kind)));
    // The archive is gone: nothing is left to check and unpack again.
    if (found->kind == ArchiveOutcome::Kind::Removed)
        SetRowCheckable(row, false);
}

ArchiveListView::CheckedSummary ArchiveListView::CheckedTotals() const
{
    CheckedSummary summary;
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsRowChecked(row))
            continue;
        const CXArchiveFile* record = m_catalogue.At(GetRowValue(row));
        // Removed archives and indices the catalogue no longer holds are left out of the totals,
        // even when checked.
        if (!record || record->GetRemoved())
            continue;
        ++summary.rows;
        summary.photoBytes += record->GetPhotoBytes();
        summary.photos += record->GetPhotos();
    }
    return summary;
}

void ArchiveListView::SetFilter(int filter)
{
    m_filter = filter;
    // A filter change is not a new scan: checks are kept and results applied again.
    RebuildList(false);
}

void ArchiveListView::SetUnpackRunning(bool running)
{
    m_unpackRunning = running;
    // During a run the user cannot change checks or sorting, so rows keep their places while
    // results arrive.
    SetUserCheckChangesLocked(running);
    EnableSorting(!running);
}

std::unique_ptr<QMenu> ArchiveListView::BuildContextMenu()
{
    // A null menu means none is shown: the list is empty or an unpack is running.
    if (RowCount() == 0 || m_unpackRunning)
        return nullptr;
    // With more than one row selected, the commands act on the selection; otherwise Check and
    // Uncheck act on every row, as CheckRows does.
    const bool many = SelectedRows().size() > 1;
    const bool bothKinds = m_catalogue.GetZipCount() > 0 && m_catalogue.GetRarCount() > 0;

    auto menu = std::make_unique<QMenu>(this);
    AddCommand(*menu, many ? tr("Check Selected") : tr("Check All"), kCommandCheckAll);
    AddCommand(*menu, many ? tr("Uncheck Selected") : tr("Uncheck All"), kCommandUncheckAll);
    AddCommand(*menu, tr("Invert Selected"), kCommandInvert);
    menu->addSeparator();
    AddCommand(*menu, tr("Open with Default Application"), kCommandOpen)->setEnabled(!many);
    AddCommand(*menu, tr("Show in File Manager"), kCommandShow)->setEnabled(!many);
    AddCommand(*menu, tr("Show Plan..."), kCommandShowPlan)->setEnabled(!many);
    AddCommand(*menu, tr("Open Folder"), kCommandOpenFolder)
        ->setEnabled(!many && !SelectedPhotoFolder().isEmpty());
    menu->addSeparator();
    QMenu* filter = menu->addMenu(tr("Filter"));
    const std::pair<int, QString> filters[] = {
        { kCommandShowAll, tr("Show All") },
        { kCommandShowZip, tr("Show *.zip files") },
        { kCommandShowRar, tr("Show *.rar files") },
    };
    for (const auto& [command, label] : filters) {
        QAction* action = AddCommand(*filter, label, command);
        action->setCheckable(true);
        const int filterValue = command == kCommandShowAll ? kFilterAll
            : command == kCommandShowZip                   ? kFilterZip
                                                           : kFilterRar;
        // Filtering by kind only makes sense when both ZIP and RAR archives are listed. Otherwise
        // those entries are disabled and unchecked, and Show All always stays available.
        action->setChecked(m_filter == filterValue && (filterValue == kFilterAll || bothKinds));
        action->setEnabled(filterValue == kFilterAll || bothKinds);
    }
    AddNameEncodingMenu(*menu, many);
    menu->addSeparator();
    AddCommand(*menu, tr("Clear List"), kCommandClearList)->setEnabled(!many);
    return menu;
}

void ArchiveListView::AddNameEncodingMenu(QMenu& menu, bool many)
{
    QMenu* encodings = menu.addMenu(tr("Name Encoding"));
    // Name encodings are offered for a single selected archive only; otherwise the submenu is
    // disabled and left empty.
    const CXArchiveFile* record
        = many || SelectedRows().isEmpty() ? nullptr : m_catalogue.At(GetRowValue(SelectedRows().first()));
    encodings->setEnabled(record != nullptr);
    if (!record)
        return;
    QList<NameEncodingOption> options = NameEncodingOptions();
    // "Automatic" has an empty name, so it is the one checked when CanonicalNameEncoding gives an
    // empty string.
    options.prepend({ QString(), tr("Automatic") });
    const QString current = CanonicalNameEncoding(record->GetNameEncoding());
    const QString path = record->GetPath();
    for (const NameEncodingOption& option : options) {
        const QString label = option.name.isEmpty()
            ? option.description
            : option.description + QStringLiteral(" (") + option.name + u')';
        QAction* action = encodings->addAction(label);
        action->setCheckable(true);
        action->setChecked(option.name == current);
        // The archive's path and the encoding name are captured, not the row; an empty encoding
        // means Automatic.
        connect(action, &QAction::triggered, this,
            [this, path, encoding = option.name] { emit nameEncodingChosen(path, encoding); });
    }
}

void ArchiveListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The event is accepted even when no menu follows, so it does not reach the parent widget.
    event->accept();
    QTreeWidgetItem* item
        = event->reason() == QContextMenuEvent::Mouse ? itemAt(event->pos()) : currentItem();
    if (!item)
        return;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (!menu)
        return;
    // A keyboard menu opens at the bottom-left corner of the current row.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
        ? event->globalPos()
        : viewport()->mapToGlobal(visualItemRect(item).bottomLeft());
    if (QAction* chosen = menu->exec(at))
        RunCommand(chosen->data().toInt());
}

void ArchiveListView::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 opens the context menu, as the Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // With no current item the rectangle is empty, and contextMenuEvent returns because
        // currentItem is null.
        const QRect row = currentItem() ? visualItemRect(currentItem()) : QRect();
        QContextMenuEvent menuEvent(
            QContextMenuEvent::Keyboard, row.bottomLeft(), viewport()->mapToGlobal(row.bottomLeft()));
        contextMenuEvent(&menuEvent);
        return;
    }
    CheckListView::keyPressEvent(event);
}

void ArchiveListView::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CheckListView::drawRow(painter, option, index);
    // The current row is marked whenever the list has the focus, so the
    // keyboard user sees where Space and the arrow keys act.
    if (!hasFocus() || index.row() != currentIndex().row() || index.parent().isValid())
        return;
    painter->save();
    painter->setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // The rectangle is shrunk by a pixel on the right and bottom, so its 1-pixel line stays inside
    // the row.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void ArchiveListView::RunCommand(int command)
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
    case kCommandShowPlan:
        ShowPlan();
        break;
    case kCommandOpenFolder:
        OpenPhotoFolder();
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

void ArchiveListView::CheckRows(bool checked)
{
    const QList<int> selected = SelectedRows();
    SetUpdatesSuppressed(true);
    // With fewer than two selected rows every row is changed; otherwise only the selected rows
    // are.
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

void ArchiveListView::InvertAllRows()
{
    // Updates stay off while the rows change, then a single repaint and one request for the
    // controls follow.
    SetUpdatesSuppressed(true);
    for (int row = 0; row < RowCount(); ++row)
        SetRowChecked(row, !IsRowChecked(row));
    SetUpdatesSuppressed(false);
    viewport()->update();
    RequestUpdateControls();
}

QString ArchiveListView::FirstSelectedPath() const
{
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return QString();
    const CXArchiveFile* record = m_catalogue.At(GetRowValue(selected.first()));
    return record ? record->GetPath() : QString();
}

void ArchiveListView::OpenArchive()
{
    const QString path = FirstSelectedPath();
    // Nothing is opened when the archive's folder no longer exists.
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return;
    // The wait cursor stays up for as long as the launcher's call takes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = Launcher().OpenWithDefault(path);
    QApplication::restoreOverrideCursor();
    setFocus();
    if (!opened)
        ShowNoticeWithoutWaiting(this, tr("No program could be found to open\n%1").arg(path));
}

DesktopLauncher& ArchiveListView::Launcher() const
{
    // A launcher set on the view takes the place of the desktop's current one.
    return m_launcher ? *m_launcher : CurrentDesktopLauncher();
}

QString ArchiveListView::SelectedPhotoFolder() const
{
    const QList<int> selected = SelectedRows();
    if (selected.size() != 1)
        return QString();
    // The folder comes from the stored result of a single selected archive, and is offered only
    // while it still exists as a folder.
    const QString folder = m_results.value(GetRowValue(selected.first())).folder;
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void ArchiveListView::OpenPhotoFolder()
{
    const QString folder = SelectedPhotoFolder();
    if (folder.isEmpty())
        return;
    const bool opened = Launcher().OpenWithDefault(folder);
    setFocus();
    if (!opened)
        ShowNoticeWithoutWaiting(this, tr("No file manager could be started to show\n%1").arg(folder));
}

void ArchiveListView::ShowArchiveInFileManager()
{
    const QString path = FirstSelectedPath();
    if (path.isEmpty())
        return;
    const bool shown = Launcher().RevealInFileManager(path);
    setFocus();
    if (!shown)
        ShowNoticeWithoutWaiting(this, tr("No file manager could be started to show\n%1").arg(path));
}

void ArchiveListView::OnDoubleClicked(QTreeWidgetItem* item)
{
    if (!item || RowCount() == 0)
        return;
    // The DblClickBehavior setting chooses what a double-click does: open the archive, or show it
    // in the file manager.
    if (m_settings.DblClickBehavior() == DoubleClickAction::OpenArchive)
        OpenArchive();
    else
        ShowArchiveInFileManager();
}

void ArchiveListView::resizeEvent(QResizeEvent* event)
{
    CheckListView::resizeEvent(event);
    // A change of the viewport's width changes the room left to the name column.
    AutoSizeNameColumn();
}

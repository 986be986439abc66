// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/checklistview.h"

#include "mainwindow/listcompare.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <optional>

namespace {

const int kValueRole = Qt::UserRole + 1;
const int kSortKeyRole = Qt::UserRole + 2;

// Two cells in the list's order: by their sort keys when both have one, else
// by their texts.
bool CellLess(
    std::optional<qint64> key, const QString& text, std::optional<qint64> otherKey, const QString& otherText)
{
    if (key && otherKey)
        return *key < *otherKey;
    return CompareListTexts(text, otherText) < 0;
}

} // namespace

class CheckListView::Row : public QTreeWidgetItem
{
public:
    Row()
        : QTreeWidgetItem(UserType)
    {
    }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        const auto* list = static_cast<const CheckListView*>(treeWidget());
        const int column = list ? list->m_sortColumn : 0;
        return CellLess(SortKey(column), text(column), static_cast<const Row&>(other).SortKey(column),
            other.text(column));
    }

    // Cells take their column's alignment, kept once by the list rather
    // than once per cell. A row has one tip, kept in its first cell or made
    // by the list's tip source, and shown over every cell.
    QVariant data(int column, int role) const override
    {
        const auto* list = static_cast<const CheckListView*>(treeWidget());
        if (role == Qt::TextAlignmentRole && list && column >= 0 && column < list->m_alignments.size())
            return QVariant::fromValue(list->ColumnAlignment(column));
        if (role != Qt::ToolTipRole)
            return QTreeWidgetItem::data(column, role);
        QVariant tip = QTreeWidgetItem::data(0, role);
        if (!tip.isValid() && list && list->m_tipSource)
            return list->m_tipSource(QTreeWidgetItem::data(0, kValueRole).toInt());
        return tip;
    }

    std::optional<qint64> SortKey(int column) const
    {
        const QVariant key = data(column, kSortKeyRole);
        return key.isValid() ? std::optional<qint64>(key.toLongLong()) : std::nullopt;
    }

    void setData(int column, int role, const QVariant& value) override
    {
        auto* list = static_cast<CheckListView*>(treeWidget());
        if (role == Qt::CheckStateRole && list && data(column, role) != value) {
            if (!list->AllowCheckChange())
                return;
            QTreeWidgetItem::setData(column, role, value);
            list->NoteRowChanged();
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }
};

void ElideRightDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideRight;
}

CheckListView::CheckListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideMiddle);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sectionClicked, this, &CheckListView::OnHeaderClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CheckListView::NoteRowChanged);
    const auto rowsChanged = [this] { m_rowByValueStale = true; };
    connect(model(), &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(model(), &QAbstractItemModel::rowsMoved, this, rowsChanged);
    connect(model(), &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(model(), &QAbstractItemModel::modelReset, this, rowsChanged);
}

CheckListView::~CheckListView()
{
    // Rows are going: nothing may ask for the controls any more.
    m_updatesSuppressed = true;
}

void CheckListView::InsertColumn(int index, const QString& title, Qt::Alignment alignment, int width)
{
    if (index < 0)
        return;
    if (index >= columnCount())
        setColumnCount(index + 1);
    while (m_alignments.size() < columnCount())
        m_alignments << (Qt::AlignLeft | Qt::AlignVCenter);
    m_alignments[index] = alignment | Qt::AlignVCenter;
    headerItem()->setText(index, title);
    headerItem()->setTextAlignment(index, m_alignments[index]);
    setColumnWidth(index, width);
}

void CheckListView::SetColumnTitle(int index, const QString& title)
{
    if (index >= 0 && index < columnCount())
        headerItem()->setText(index, title);
}

QString CheckListView::ColumnTitle(int index) const
{
    return headerItem()->text(index);
}

Qt::Alignment CheckListView::ColumnAlignment(int index) const
{
    return index >= 0 && index < m_alignments.size() ? m_alignments[index] : Qt::Alignment();
}

CheckListView::Row* CheckListView::MakeRow(const QStringList& texts) const
{
    auto* row = new Row;
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, kValueRole, 0);
    for (int column = 0; column < texts.size() && column < columnCount(); ++column)
        row->setText(column, texts[column]);
    return row;
}

void CheckListView::ReplaceRows(std::vector<NewRow> rows)
{
    clear();
    if (m_sortColumn >= 0) {
        // The order Row::operator< gives, from the rows' own data: far
        // cheaper than sorting the items, which reads every cell as a QVariant.
        const int column = m_sortColumn;
        const auto key = [column](const NewRow& row) -> std::optional<qint64> {
            for (const auto& [keyColumn, value] : row.sortKeys)
                if (keyColumn == column)
                    return value;
            return std::nullopt;
        };
        const auto less = [&](const NewRow& a, const NewRow& b) {
            return CellLess(key(a), a.texts.value(column), key(b), b.texts.value(column));
        };
        const auto before
            = [&](const NewRow& a, const NewRow& b) { return m_sortAscending ? less(a, b) : less(b, a); };
        // Rows made from the catalogue often come in the list's order already.
        if (!std::is_sorted(rows.begin(), rows.end(), before))
            std::stable_sort(rows.begin(), rows.end(), before);
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const NewRow& row : rows) {
        Row* item = MakeRow(row.texts);
        item->setData(0, kValueRole, row.value);
        for (const auto& [column, key] : row.sortKeys)
            item->setData(column, kSortKeyRole, key);
        if (!row.tip.isEmpty())
            item->setToolTip(0, row.tip);
        item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
        items << item;
    }
    addTopLevelItems(items);
}

int CheckListView::AddRow(const QString& text)
{
    addTopLevelItem(MakeRow({ text }));
    return RowCount() - 1;
}

int CheckListView::AddRows(const QList<QStringList>& rows)
{
    const int first = RowCount();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& texts : rows)
        items << MakeRow(texts);
    addTopLevelItems(items);
    return first;
}

bool CheckListView::SetCellText(int row, int column, const QString& text)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || column < 0 || column >= columnCount())
        return false;
    item->setText(column, text);
    return true;
}

QString CheckListView::CellText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CheckListView::SetCellSortKey(int row, int column, qint64 key)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setData(column, kSortKeyRole, key);
}

void CheckListView::SetRowTip(int row, const QString& tip)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setToolTip(0, tip);
}

void CheckListView::SetRowValue(int row, qint32 value)
{
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setData(0, kValueRole, value);
        m_rowByValueStale = true;
    }
}

qint32 CheckListView::GetRowValue(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kValueRole).toInt() : -1;
}

int CheckListView::FindRowByValue(qint32 value) const
{
    if (m_rowByValueStale) {
        m_rowByValue.clear();
        m_rowByValue.reserve(RowCount());
        // From the last row up, so that the first row with a value keeps it.
        for (int row = RowCount() - 1; row >= 0; --row)
            m_rowByValue.insert(GetRowValue(row), row);
        m_rowByValueStale = false;
    }
    const int row = m_rowByValue.value(value, -1);
    return row >= 0 && GetRowValue(row) == value ? row : -1;
}

void CheckListView::DeleteRow(int row)
{
    delete takeTopLevelItem(row);
}

void CheckListView::DeleteAllRows()
{
    clear();
}

bool CheckListView::IsRowChecked(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

void CheckListView::SetRowChecked(int row, bool checked)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || (checked && !IsRowCheckable(row)))
        return;
    m_programChange = true;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_programChange = false;
}

void CheckListView::SetRowCheckable(int row, bool checkable)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    if (!checkable)
        SetRowChecked(row, false);
    item->setFlags(
        checkable ? item->flags() | Qt::ItemIsUserCheckable : item->flags() & ~Qt::ItemIsUserCheckable);
    // Without a check state the row shows no box at all.
    m_programChange = true;
    if (!checkable)
        item->setData(0, Qt::CheckStateRole, QVariant());
    else if (!item->data(0, Qt::CheckStateRole).isValid())
        item->setCheckState(0, Qt::Unchecked);
    m_programChange = false;
}

bool CheckListView::IsRowCheckable(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && (item->flags() & Qt::ItemIsUserCheckable);
}

void CheckListView::SetUserCheckChangesLocked(bool locked)
{
    m_checksLocked = locked;
}

int CheckListView::CheckedRowCount() const
{
    int count = 0;
    for (int row = 0; row < RowCount(); ++row)
        count += IsRowChecked(row) ? 1 : 0;
    return count;
}

bool CheckListView::AllowCheckChange() const
{
    return m_programChange || !m_checksLocked;
}

void CheckListView::NoteRowChanged()
{
    if (!m_updatesSuppressed)
        emit updateControlsRequested();
}

void CheckListView::Sort(int column, bool ascending)
{
    if (column < 0 || column >= columnCount())
        return;
    m_sortColumn = column;
    m_sortAscending = ascending;
    sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    ShowSortIndicator();
}

void CheckListView::ShowSortIndicator()
{
    header()->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CheckListView::OnHeaderClicked(int column)
{
    if (!m_sortingEnabled) {
        // The header flips its arrow on every click; it shows the real order.
        ShowSortIndicator();
        return;
    }
    Sort(column, column == m_sortColumn ? !m_sortAscending : true);
}

void CheckListView::SelectRow(int row)
{
    setFocus();
    if (row == -1) {
        selectAll();
        return;
    }
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    clearSelection();
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

QList<int> CheckListView::SelectedRows() const
{
    QList<int> rows;
    const QList<QTreeWidgetItem*> items = selectedItems();
    for (QTreeWidgetItem* item : items)
        rows << indexOfTopLevelItem(item);
    std::sort(rows.begin(), rows.end());
    return rows;
}

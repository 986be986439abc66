// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/checklistview.h"

#include "mainwindow/listcompare.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <optional>

namespace {

// These roles are answered by Row from its own fields rather than from stored QVariants: the row's
// value and a cell's sort key.
const int kValueRole = Qt::UserRole + 1;
const int kSortKeyRole = Qt::UserRole + 2;

// Two cells in the list's order: by their sort keys when both have one, else
// by their texts.
bool CellLess(
    std::optional<qint64> key, const QString& text, std::optional<qint64> otherKey, const QString& otherText)
{
    // Keys are compared only when both cells have one. A keyed cell against an unkeyed one falls
    // back to the texts, so a column with keys on some rows only orders those pairs by text.
    if (key && otherKey)
        return *key < *otherKey;
    return CompareListTexts(text, otherText) < 0;
}

} // namespace

// A row keeps its texts, value, sort keys and check in one place of its own
// rather than as a QVariant per cell and role: thousands of rows are made,
// read and freed far faster.
class CheckListView::Row : public QTreeWidgetItem
{
public:
    // The check starts as Checked or Unchecked, never empty, so every new row shows a box until
    // SetRowCheckable clears it.
    Row(QStringList texts, qint32 value, QList<QPair<int, qint64>> sortKeys, bool checked)
        : QTreeWidgetItem(UserType)
        , m_texts(std::move(texts))
        , m_sortKeys(std::move(sortKeys))
        , m_value(value)
        , m_check(checked ? Qt::Checked : Qt::Unchecked)
    {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Rows sort by the list's m_sortColumn rather than the column QTreeWidget passes, so
        // m_sortColumn must be set before sorting; a row outside any list uses column 0. The cast
        // of other to Row relies on every item coming from this class.
        const auto* list = static_cast<const CheckListView*>(treeWidget());
        const int column = list ? list->m_sortColumn : 0;
        const Row& row = static_cast<const Row&>(other);
        return CellLess(SortKey(column), Text(column), row.SortKey(column), row.Text(column));
    }

    // Cells take their column's alignment, kept once by the list rather
    // than once per cell. A row has one tip, kept in its first cell or made
    // by the list's tip source, and shown over every cell.
    QVariant data(int column, int role) const override
    {
        const auto* list = static_cast<const CheckListView*>(treeWidget());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return column >= 0 && column < m_texts.size() ? QVariant(m_texts[column]) : QVariant();
        case Qt::CheckStateRole:
            // Only column 0 has a box. An empty m_check yields an invalid QVariant, which hides
            // the box.
            return column == 0 && m_check ? QVariant(int(*m_check)) : QVariant();
        case Qt::TextAlignmentRole:
            if (list && column >= 0 && column < list->m_alignments.size())
                return QVariant::fromValue(list->ColumnAlignment(column));
            break;
        case Qt::ToolTipRole: {
            // The tip is read from column 0 whatever column is asked, so one tip covers the row;
            // setToolTip(0, ...) stores it in the base item. Without one, m_tipSource is called
            // with the row's value each time a tip is wanted.
            QVariant tip = QTreeWidgetItem::data(0, role);
            if (!tip.isValid() && list && list->m_tipSource)
                return list->m_tipSource(m_value);
            return tip;
        }
        case kValueRole:
            return column == 0 ? QVariant(m_value) : QVariant();
        case kSortKeyRole:
            if (const std::optional<qint64> key = SortKey(column))
                return *key;
            return QVariant();
        }
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        auto* list = static_cast<CheckListView*>(treeWidget());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (column < 0)
                return;
            // Writing past the end grows m_texts with empty strings. emitDataChanged fires only
            // when the text really differs.
            if (column >= m_texts.size())
                m_texts.resize(column + 1);
            if (m_texts[column] != value.toString()) {
                m_texts[column] = value.toString();
                emitDataChanged();
            }
            return;
        case Qt::CheckStateRole: {
            if (column != 0)
                return;
            // An invalid QVariant clears m_check so the box disappears. A change is dropped
            // silently when it equals the current state or AllowCheckChange refuses it (locked and
            // not a program change). Otherwise the owner is told after the repaint signal.
            const std::optional<Qt::CheckState> check
                = value.isValid() ? std::optional(Qt::CheckState(value.toInt())) : std::nullopt;
            if (check == m_check || (list && !list->AllowCheckChange()))
                return;
            m_check = check;
            emitDataChanged();
            if (list)
                list->NoteRowChanged();
            return;
        }
        case kValueRole:
            if (column == 0)
                m_value = value.toInt();
            return;
        case kSortKeyRole:
            // Keys live in a short list of column and key pairs: a column already present has its
            // key overwritten, otherwise a pair is appended. SortKey looks them up linearly.
            for (auto& [keyColumn, key] : m_sortKeys) {
                if (keyColumn == column) {
                    key = value.toLongLong();
                    return;
                }
            }
            m_sortKeys.append({ column, value.toLongLong() });
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }

    const QString& Text(int column) const
    {
        // A reference is returned, so columns out of range need an empty string that outlives the
        // call.
        static const QString none;
        return column >= 0 && column < m_texts.size() ? m_texts[column] : none;
    }

    std::optional<qint64> SortKey(int column) const
    {
        for (const auto& [keyColumn, key] : m_sortKeys)
            if (keyColumn == column)
                return key;
        return std::nullopt;
    }

    qint32 Value() const { return m_value; }
    bool IsChecked() const { return m_check == Qt::Checked; }

private:
    QStringList m_texts;
    QList<QPair<int, qint64>> m_sortKeys;
    qint32 m_value;
    std::optional<Qt::CheckState> m_check; // none: no check box
};

void ElideRightDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The style option is filled from the index first; only then is the elide mode replaced,
    // overriding the view's ElideMiddle.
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
    // A column of -1 shows no arrow until the first Sort.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sectionClicked, this, &CheckListView::OnHeaderClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CheckListView::NoteRowChanged);
    // Any insert, removal, move or relayout can shift row indices, so the lookup table is only
    // marked stale here and rebuilt lazily by FindRowByValue.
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
    // Existing columns are not shifted; the column at index is set up in place. For example, with
    // 2 columns, InsertColumn(4, ...) gives 5 columns, and columns 2 and 3 get left alignment.
    if (index >= columnCount())
        setColumnCount(index + 1);
    while (m_alignments.size() < columnCount())
        m_alignments << (Qt::AlignLeft | Qt::AlignVCenter);
    // Vertical centring is always added, so callers give only the horizontal alignment.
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
    // Texts beyond the column count are dropped; the row gets value 0, no sort keys and an
    // unchecked box.
    return new Row(texts.mid(0, columnCount()), 0, {}, false);
}

void CheckListView::ReplaceRows(std::vector<NewRow> rows)
{
    clear();
    if (m_sortColumn >= 0) {
        // The order Row::operator< gives, from the rows' own data: far
        // cheaper than sorting the items.
        const int column = m_sortColumn;
        // This mirrors Row::operator< over NewRow data, so rows land in the order sortItems would
        // give. Descending swaps the arguments rather than negating the result, so equal rows
        // still compare false and the stable sort keeps their given order.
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
    for (NewRow& row : rows) {
        // Texts beyond the column count are dropped here, as MakeRow does for the other paths.
        if (row.texts.size() > columnCount())
            row.texts.resize(columnCount());
        Row* item = new Row(std::move(row.texts), row.value, std::move(row.sortKeys), row.checked);
        // The tip goes into column 0 of the base item, where Row::data looks for it.
        if (!row.tip.isEmpty())
            item->setToolTip(0, row.tip);
        items << item;
    }
    addTopLevelItems(items);
}

int CheckListView::AddRow(const QString& text)
{
    addTopLevelItem(MakeRow({ text }));
    // The returned index assumes the new row became the last top-level item.
    return RowCount() - 1;
}

int CheckListView::AddRows(const QList<QStringList>& rows)
{
    // The index is taken before adding; an empty list adds nothing and returns the current count.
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
        // A value change moves no rows, so no model signal marks the table stale; it is marked
        // here instead.
        m_rowByValueStale = true;
    }
}

const CheckListView::Row* CheckListView::RowAt(int row) const
{
    // Every item of the list is a Row: rows come in only through this class.
    return static_cast<const Row*>(topLevelItem(row));
}

qint32 CheckListView::GetRowValue(int row) const
{
    const Row* item = RowAt(row);
    return item ? item->Value() : -1;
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
    // A hit is checked against the row's current value, so a stale entry yields -1 rather than a
    // wrong row.
    return row >= 0 && GetRowValue(row) == value ? row : -1;
}

void CheckListView::DeleteRow(int row)
{
    // takeTopLevelItem gives null for a row out of range, and deleting null does nothing.
    delete takeTopLevelItem(row);
}

void CheckListView::DeleteAllRows()
{
    clear();
}

bool CheckListView::IsRowChecked(int row) const
{
    const Row* item = RowAt(row);
    return item && item->IsChecked();
}

void CheckListView::SetRowChecked(int row, bool checked)
{
    QTreeWidgetItem* item = topLevelItem(row);
    // Checking a row without a box is refused, but unchecking is always let through;
    // SetRowCheckable relies on this.
    if (!item || (checked && !IsRowCheckable(row)))
        return;
    // The flag lets Row::setData pass AllowCheckChange even while user changes are locked. It is
    // reset right after.
    m_programChange = true;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_programChange = false;
}

void CheckListView::SetRowCheckable(int row, bool checkable)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    // Unchecking happens first, while the row is still checkable. Then an invalid check state
    // empties Row::m_check and hides the box. Becoming checkable again adds an unchecked box only
    // when there is none.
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
    // Every row is walked; rows without a box count as unchecked.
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
    // sortItems calls Row::operator<, which reads m_sortColumn, so the member is set first.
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
    // Clicking the sorted column flips its direction, and any other column starts ascending. For
    // example, column 2 ascending clicked again becomes descending, and clicking column 3 next
    // gives column 3 ascending.
    Sort(column, column == m_sortColumn ? !m_sortAscending : true);
}

void CheckListView::SelectRow(int row)
{
    setFocus();
    // A row of -1 selects every row without moving the current item or scrolling.
    if (row == -1) {
        selectAll();
        return;
    }
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    // Clearing first leaves exactly one row selected, even under ExtendedSelection.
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
    // Sorted so callers get ascending indices whatever order selectedItems returns.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cxlistctrl.h"

#include "mainwindow/listcompare.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Role under which each row keeps an integer in column 0; AddRow stores 0 there, and GetRowValue
// returns -1 when the row does not exist, so a stored -1 cannot be told apart from a missing row.
const int kValueRole = Qt::UserRole + 1;

} // namespace

// Row item that orders itself with CompareListTexts on the list's own sort column, and sends every
// real check-state change through the list's lock and its change notice.
class CXListCtrl::Row : public QTreeWidgetItem
{
public:
    Row()
        : QTreeWidgetItem(UserType)
    {
    }

    // Reads m_sortColumn instead of the column Qt is sorting by, so Sort must store the column
    // before it calls sortItems; an item not in a list compares column 0.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const auto* list = static_cast<const CXListCtrl*>(treeWidget());
        const int column = list ? list->m_sortColumn : 0;
        return CompareListTexts(text(column), other.text(column)) < 0;
    }

    // Only check-state writes that change the value are guarded. A refused change is dropped
    // without a notice. An accepted one is stored and then NoteRowChanged runs. Writes of the same
    // state, other roles, and items not yet in a list (treeWidget() is null) pass straight through
    // with no notice.
    void setData(int column, int role, const QVariant& value) override
    {
        auto* list = static_cast<CXListCtrl*>(treeWidget());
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

// Header clicks go to OnHeaderClicked, which does its own sorting; column -1 in the sort indicator
// means no arrow until the first Sort. Selection changes ask for a control update too.
CXListCtrl::CXListCtrl(QWidget* parent)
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
    connect(header(), &QHeaderView::sectionClicked, this, &CXListCtrl::OnHeaderClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CXListCtrl::NoteRowChanged);
}

CXListCtrl::~CXListCtrl()
{
    // Rows are going: nothing may ask for the controls any more.
    m_updatesSuppressed = true;
}

// Sets, or creates, the column at index; existing columns are not shifted. Missing columns get
// left alignment. Example: with 2 columns, InsertColumn(4, ...) makes 5 columns and columns 2 and
// 3 align left. The alignment is stored with vertical centring and applied again to every existing
// row.
void CXListCtrl::InsertColumn(int index, const QString& title, Qt::Alignment alignment, int width)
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
    for (int row = 0; row < RowCount(); ++row)
        topLevelItem(row)->setTextAlignment(index, m_alignments[index]);
}

void CXListCtrl::SetColumnTitle(int index, const QString& title)
{
    if (index >= 0 && index < columnCount())
        headerItem()->setText(index, title);
}

QString CXListCtrl::ColumnTitle(int index) const
{
    return headerItem()->text(index);
}

// Out of range, this returns an empty alignment, not the left alignment that padded columns get.
Qt::Alignment CXListCtrl::ColumnAlignment(int index) const
{
    return index >= 0 && index < m_alignments.size() ? m_alignments[index] : Qt::Alignment();
}

// New rows start unchecked with value 0 and take every stored column alignment. They are appended,
// so RowCount() - 1 is their index.
int CXListCtrl::AddRow(const QString& text)
{
    auto* row = new Row;
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Runs before addTopLevelItem, so the row has no list yet: the lock is not asked and no change
    // notice is sent.
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, kValueRole, 0);
    for (int column = 0; column < m_alignments.size(); ++column)
        row->setTextAlignment(column, m_alignments[column]);
    row->setText(0, text);
    addTopLevelItem(row);
    return RowCount() - 1;
}

// Fails for a missing row or a column outside 0..columnCount()-1.
bool CXListCtrl::SetCellText(int row, int column, const QString& text)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || column < 0 || column >= columnCount())
        return false;
    item->setText(column, text);
    return true;
}

QString CXListCtrl::CellText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CXListCtrl::SetRowTip(int row, const QString& tip)
{
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        for (int column = 0; column < columnCount(); ++column)
            item->setToolTip(column, tip);
    }
}

void CXListCtrl::SetRowValue(int row, qint32 value)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setData(0, kValueRole, value);
}

qint32 CXListCtrl::GetRowValue(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kValueRole).toInt() : -1;
}

// takeTopLevelItem gives null for a bad index, and deleting null does nothing.
void CXListCtrl::DeleteRow(int row)
{
    delete takeTopLevelItem(row);
}

void CXListCtrl::DeleteAllRows()
{
    clear();
}

bool CXListCtrl::IsRowChecked(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

// m_programChange lets this change through while user check changes are locked. If the state
// really changes, Row::setData still sends the change notice.
void CXListCtrl::SetRowChecked(int row, bool checked)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    m_programChange = true;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_programChange = false;
}

// Locks only changes that do not come from SetRowChecked; see AllowCheckChange.
void CXListCtrl::SetUserCheckChangesLocked(bool locked)
{
    m_checksLocked = locked;
}

int CXListCtrl::CheckedRowCount() const
{
    int count = 0;
    for (int row = 0; row < RowCount(); ++row)
        count += IsRowChecked(row) ? 1 : 0;
    return count;
}

bool CXListCtrl::AllowCheckChange() const
{
    return m_programChange || !m_checksLocked;
}

// Suppressed while the list is being destroyed, so no one asks for controls built on rows that are
// going.
void CXListCtrl::NoteRowChanged()
{
    if (!m_updatesSuppressed)
        emit updateControlsRequested();
}

// An out-of-range column is ignored. m_sortColumn is set before sortItems because Row::operator<
// reads it.
void CXListCtrl::Sort(int column, bool ascending)
{
    if (column < 0 || column >= columnCount())
        return;
    m_sortColumn = column;
    m_sortAscending = ascending;
    sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    ShowSortIndicator();
}

void CXListCtrl::ShowSortIndicator()
{
    header()->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Clicking the sorted column flips the order, and clicking another column sorts it ascending.
// Example: sorted on column 2 ascending, a click on 2 gives descending and a click on 3 gives
// ascending.
void CXListCtrl::OnHeaderClicked(int column)
{
    if (!m_sortingEnabled) {
        // The header flips its arrow on every click; it shows the real order.
        ShowSortIndicator();
        return;
    }
    Sort(column, column == m_sortColumn ? !m_sortAscending : true);
}

// Row -1 selects all rows. A row that does not exist leaves the selection as it was, but the list
// still takes focus.
void CXListCtrl::SelectRow(int row)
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

// The indices are sorted ascending because selectedItems() follows selection order, not row order.
QList<int> CXListCtrl::SelectedRows() const
{
    QList<int> rows;
    const QList<QTreeWidgetItem*> items = selectedItems();
    for (QTreeWidgetItem* item : items)
        rows << indexOfTopLevelItem(item);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>
#include <vector>

// Cuts a cell's text at its end rather than in the middle: for short words
// such as a result, whose start says the most.
class ElideRightDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// A list of rows with a check box each and columns of text, sorted by any
// column with a comparison that knows numbers, sizes and dates (see
// CompareListTexts). Each row carries a value of its owner's choosing.
//
// Rows are checked by the user or by the program. While user changes are
// locked (an unpack run goes), clicks and keys that would set or clear a
// check box are refused; SetRowChecked still works, for the run itself.
class CheckListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CheckListView(QWidget* parent = nullptr);
    ~CheckListView() override;

    // Sets up column index (raising the column count when needed).
    void InsertColumn(int index, const QString& title, Qt::Alignment alignment, int width);
    void SetColumnTitle(int index, const QString& title);
    QString ColumnTitle(int index) const;
    Qt::Alignment ColumnAlignment(int index) const;

    // Appends a row with text in column 0, unchecked; returns its index.
    int AddRow(const QString& text);
    // Appends rows of cell texts (unchecked, value 0) in one step: the view
    // lays itself out once, not after every row. Returns the first new index.
    int AddRows(const QList<QStringList>& rows);
    // A row made whole before it joins the list, so that filling thousands
    // of rows costs no change signal per cell.
    struct NewRow
    {
        QStringList texts;
        qint32 value = 0;
        QString tip;
        bool checked = false;
        QList<QPair<int, qint64>> sortKeys; // column and key, as SetCellSortKey
    };
    // Replaces every row with these, in the list's sort order when it has
    // one (the order given otherwise).
    void ReplaceRows(std::vector<NewRow> rows);
    // False when the row or column does not exist.
    bool SetCellText(int row, int column, const QString& text);
    QString CellText(int row, int column) const;
    // A value the column sorts by in place of the cell's text (a byte count
    // for a size shown rounded, say); rows without one compare by text.
    void SetCellSortKey(int row, int column, qint64 key);
    // The tooltip over every cell of the row.
    void SetRowTip(int row, const QString& tip);
    // Gives rows without a tip of their own theirs, from their value, made
    // only when a tip is shown. Empty: such rows have none.
    void SetTipSource(std::function<QString(qint32 value)> source) { m_tipSource = std::move(source); }
    // Setting the value of a row that does not exist does nothing.
    void SetRowValue(int row, qint32 value);
    // The row's value; -1 for a row that does not exist.
    qint32 GetRowValue(int row) const;
    // The first row with the value, -1 without one. A lookup, not a walk
    // over the rows: results of a run are shown row by row.
    int FindRowByValue(qint32 value) const;
    void DeleteRow(int row);
    void DeleteAllRows();
    int RowCount() const { return topLevelItemCount(); }

    bool IsRowChecked(int row) const;
    // Always allowed: the program's own change. A row that is not checkable
    // is never checked.
    void SetRowChecked(int row, bool checked);
    // A row that cannot be checked any more (its archive is gone) shows no
    // check box and is left out of every check.
    void SetRowCheckable(int row, bool checkable);
    bool IsRowCheckable(int row) const;
    void SetUserCheckChangesLocked(bool locked);
    int CheckedRowCount() const;

    // Sorts every row by column, sets the header's arrow and keeps both.
    void Sort(int column, bool ascending);
    // Column clicks sort only while sorting is enabled (off at construction).
    void EnableSorting(bool enabled) { m_sortingEnabled = enabled; }
    // -1 until the first sort.
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_sortAscending; }

    // Left and right mouse presses are ignored while blocked.

    // Gives the list the focus and selects row (scrolled into view); -1
    // selects every row.
    void SelectRow(int row);
    // Selected rows in ascending order.
    QList<int> SelectedRows() const;

    // While suppressed, row changes do not ask for the controls to be updated.
    void SetUpdatesSuppressed(bool suppressed) { m_updatesSuppressed = suppressed; }
    bool UpdatesSuppressed() const { return m_updatesSuppressed; }

signals:
    // A row's check box or the selection changed while updates were not
    // suppressed: the owner recomputes its controls.
    void updateControlsRequested();

private:
    class Row;
    friend class Row;

    Row* MakeRow(const QStringList& texts) const;
    const Row* RowAt(int row) const;

    // Whether a check-box change may go ahead; notes it when it does.
    bool AllowCheckChange() const;
    void NoteRowChanged();
    void OnHeaderClicked(int column);
    void ShowSortIndicator();

    QList<Qt::Alignment> m_alignments;
    std::function<QString(qint32 value)> m_tipSource;
    // Row by value, made again on the first lookup after rows came, went or
    // moved.
    mutable QHash<qint32, int> m_rowByValue;
    mutable bool m_rowByValueStale = true;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    bool m_sortingEnabled = false;
    bool m_checksLocked = false;
    bool m_programChange = false;
    bool m_updatesSuppressed = false;
};

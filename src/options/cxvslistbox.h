// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QToolButton;
class CXVSListBoxView;

// An editable list of folder names under a caption bar with small tool
// buttons. Entries are edited in place (F2, Space, a double-click or a second
// click on the selected entry); Insert adds an entry and Delete removes the
// selected one. Disabling the control disables the list and every button and
// greys the caption.
class CXVSListBox : public QWidget
{
    Q_OBJECT

public:
    enum StandardButton
    {
        kNewButton = 1,
        kDeleteButton = 2,
        kMoveUpButton = 4,
        kMoveDownButton = 8,
    };

    explicit CXVSListBox(const QString& caption, QWidget* parent = nullptr);

    // Creates the chosen buttons (bits of StandardButton) in the caption bar,
    // in the order New, Delete, Move Up, Move Down.
    void SetStandardButtons(int buttons);

    // Adds an entry at position (-1 appends); returns its position.
    int AddItem(const QString& text, int data = 0, int position = -1);
    void RemoveItem(int index);
    int GetCount() const;
    // The selected entry, or -1.
    int GetSelItem() const;
    void SelectItem(int index);
    QString GetItemText(int index) const;
    // Opens the in-place editor on the entry, ending a running edit first.
    void EditItem(int index);
    bool IsEditing() const { return m_editing; }

    // Fills the list from a setting's comma-separated names: trimmed,
    // lower-cased when longer than one character, each once, in logical order.
    void SetNamesText(const QString& text);
    // The entry texts in list order joined with "," (repeats kept).
    QString NamesText() const;

    // The button and the command the toolbar and the keys run.
    QToolButton* Button(StandardButton button) const;
    void OnNew();
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();

    QListWidget* List() const;

private:
    friend class CXVSListBoxView;

    void OnEditStarted();
    // Called when the editor closed; cancelled is true for Escape.
    void OnEditEnded(int row, bool cancelled);
    void UpdateButtons();
    void MoveItem(int from, int to);

    QLabel* m_caption;
    QWidget* m_buttonBar;
    CXVSListBoxView* m_list;
    QToolButton* m_buttons[4] = {};
    int m_newRow = -1; // the entry New created, while it is being edited
    bool m_editing = false;
};

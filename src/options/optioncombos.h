// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QList>

// One item of an option's drop-down list: the text shown and the number the
// setting stores.
struct OptionItem
{
    QString text;
    int value = 0;
};

// A drop-down list of an enumerated setting. Each subclass only names its
// items; the stored value of an item is its item data.
class CXValueComboBox : public QComboBox
{
public:
    // Removes every item, then adds the items in order (sorted by text when the
    // box sorts its items).
    void Fill();
    // Selects the first item storing value. False, leaving the selection as it
    // was, when no item stores it.
    bool Select(int value);
    // The stored value of the selected item; -1 without a selection.
    int SelectedValue() const;
    bool SortsItems() const { return m_sorted; }

protected:
    CXValueComboBox(const QList<OptionItem>& items, bool sorted, QWidget* parent);

private:
    QList<OptionItem> m_items;
    bool m_sorted;
};

// AfterExtraction: what happens to an archive after a successful extraction.
class CXAfterExtractionCB : public CXValueComboBox
{
public:
    explicit CXAfterExtractionCB(QWidget* parent = nullptr);
};

// WhenToDelete: after each archive or after all of them.
class CXWhenToDeleteCB : public CXValueComboBox
{
public:
    explicit CXWhenToDeleteCB(QWidget* parent = nullptr);
};

// ValidationLevel: how an extracted photo is checked.
class CXPhotoValidationCB : public CXValueComboBox
{
public:
    explicit CXPhotoValidationCB(QWidget* parent = nullptr);
};

// ExtractTo: the analysis' verdict or a fixed target.
class CXExtractToCB : public CXValueComboBox
{
public:
    explicit CXExtractToCB(QWidget* parent = nullptr);
};

// ContainerRenameAction: the letter case of a created folder's name.
class CXRenameBehaviorCB : public CXValueComboBox
{
public:
    explicit CXRenameBehaviorCB(QWidget* parent = nullptr);
};

// DisplayArchiveNameAs: how the list names an archive.
class CXArchiveDisplayCB : public CXValueComboBox
{
public:
    explicit CXArchiveDisplayCB(QWidget* parent = nullptr);
};

// DblClickBehavior: what a double-click on a list row opens.
class CXDoubleClickBehaviorCB : public CXValueComboBox
{
public:
    explicit CXDoubleClickBehaviorCB(QWidget* parent = nullptr);
};

// The search actions of the forced-extraction and auto-merge name lists.
class CXSearchActionCB : public CXValueComboBox
{
public:
    explicit CXSearchActionCB(bool sorted, QWidget* parent = nullptr);
};

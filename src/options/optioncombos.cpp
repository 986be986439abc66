// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optioncombos.h"

#include "reports/unpackreport.h"

namespace {

// Decodes the literals as UTF-8 so that non-ASCII characters in them are kept.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// The items are only stored here; the box stays empty until Fill is called.
CXValueComboBox::CXValueComboBox(const QList<OptionItem>& items, bool sorted, QWidget* parent)
    : QComboBox(parent)
    , m_items(items)
    , m_sorted(sorted)
{
}

// Sorting is an insertion sort: each item goes after every existing item whose text compares less
// or equal ignoring case, so equal texts keep their given order. Unsorted boxes just append.
// Afterwards no item is selected, and SelectedValue gives -1 until Select is called.
void CXValueComboBox::Fill()
{
    clear();
    for (const OptionItem& item : m_items) {
        int position = count();
        if (m_sorted) {
            position = 0;
            while (position < count() && itemText(position).compare(item.text, Qt::CaseInsensitive) <= 0)
                ++position;
        }
        insertItem(position, item.text, item.value);
    }
    setCurrentIndex(-1);
}

bool CXValueComboBox::Select(int value)
{
    // A linear search; the first item whose data matches wins.
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toInt() == value) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

int CXValueComboBox::SelectedValue() const
{
    const int index = currentIndex();
    return index < 0 ? -1 : itemData(index).toInt();
}

// The list order is not the value order: here the second item stores 2 and the third stores 1, so
// code must use SelectedValue rather than the current index.
CXAfterExtractionCB::CXAfterExtractionCB(QWidget* parent)
    : CXValueComboBox({ { Text("Do Nothing"), 0 }, { Text("Delete Archive (Move to Trash)"), 2 },
                          { Text("Delete Archive (Permanentely delete)"), 1 } },
        false, parent)
{
}

CXWhenToDeleteCB::CXWhenToDeleteCB(QWidget* parent)
    : CXValueComboBox(
        { { Text("After processing each archive"), 0 }, { Text("After processing all archive(s)"), 1 } },
        false, parent)
{
}

// The unpack report shows the same words.
CXPhotoValidationCB::CXPhotoValidationCB(QWidget* parent)
    : CXValueComboBox(
        { { ValidationLevelText(0), 0 }, { ValidationLevelText(1), 1 }, { ValidationLevelText(2), 2 } },
        false, parent)
{
}

CXExtractToCB::CXExtractToCB(QWidget* parent)
    : CXValueComboBox(
        { { Text("Use Zeziz Edaridezoz™"), 0 }, { Text("Extract to here... (Containing Folder)"), 1 },
            { Text("Extract to folder... (Based on archive's name)"), 2 } },
        false, parent)
{
}

CXRenameBehaviorCB::CXRenameBehaviorCB(QWidget* parent)
    : CXValueComboBox({ { Text("Convert to Title Case"), 2 }, { Text("Convert to lower case"), 1 },
                          { Text("Convert to UPPER CASE"), 0 } },
        false, parent)
{
}

CXArchiveDisplayCB::CXArchiveDisplayCB(QWidget* parent)
    : CXValueComboBox(
        { { Text("Filename"), 2 }, { Text("Relative Pathname"), 1 }, { Text("Full Pathname"), 0 } }, false,
        parent)
{
}

CXDoubleClickBehaviorCB::CXDoubleClickBehaviorCB(QWidget* parent)
    : CXValueComboBox({ { Text("Open Archive"), 1 }, { Text("Open Containing Folder"), 0 } }, false, parent)
{
}

// The only box whose caller chooses whether its items are sorted.
CXSearchActionCB::CXSearchActionCB(bool sorted, QWidget* parent)
    : CXValueComboBox({ { Text("Search Archive Pathname"), 0 },
                          { Text("Search Archive's Internal Folders"), 1 }, { Text("Search Both"), 2 } },
        sorted, parent)
{
}

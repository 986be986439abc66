// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/settingchoicebox.h"

SettingChoiceBox::SettingChoiceBox(SettingId id, bool sorted, QWidget* parent)
    : QComboBox(parent)
    , m_id(id)
    , m_sorted(sorted)
{
    setObjectName(QLatin1String(DescriptorOf(id).name));
}

void SettingChoiceBox::Fill()
{
    clear();
    // Items come in descriptor order unless m_sorted, where each goes after every item whose text
    // is case-insensitively less or equal; e.g. with "alpha" and "Gamma" present, "beta" lands at
    // position 1.
    for (const SettingChoice& choice : DescriptorOf(m_id).choices) {
        const QString text = SheetChoiceText(m_id, choice.value);
        int position = count();
        if (m_sorted) {
            position = 0;
            while (position < count() && itemText(position).compare(text, Qt::CaseInsensitive) <= 0)
                ++position;
        }
        insertItem(position, text, choice.value);
    }
    // Inserting into an empty box selects the first item, so the selection is cleared here.
    setCurrentIndex(-1);
}

bool SettingChoiceBox::Select(int value)
{
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toInt() == value) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

int SettingChoiceBox::SelectedValue() const
{
    const int index = currentIndex();
    // An empty box, or one just filled, has index -1 and gives -1.
    return index < 0 ? -1 : itemData(index).toInt();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingdescriptors.h"

#include <QComboBox>

// The drop-down list of an enumerated setting: its choices as the setting's
// descriptor lists them; the stored value of an item is its item data.
class SettingChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    // sorted: the items are listed by their text instead.
    explicit SettingChoiceBox(SettingId id, bool sorted = false, QWidget* parent = nullptr);

    SettingId Setting() const { return m_id; }
    // Removes every item, then adds the choices; nothing is selected.
    void Fill();
    // Selects the first item storing value. False, leaving the selection as it
    // was, when no item stores it.
    bool Select(int value);
    // The stored value of the selected item; -1 without a selection.
    int SelectedValue() const;

private:
    SettingId m_id;
    bool m_sorted;
};

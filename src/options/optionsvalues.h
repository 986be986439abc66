// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingdescriptors.h"

#include <QString>

#include <map>
#include <variant>

class CXSettings;

// What the options sheet hands back after "Save", by setting: the values of
// the General page always, those of every other page only when it was
// displayed. The pages read the settings record when they start and never
// write it; the main window applies these values.
class OptionsValues
{
public:
    void Set(SettingId id, int number) { m_values[id] = number; }
    void Set(SettingId id, const QString& text) { m_values[id] = text; }
    bool Has(SettingId id) const { return m_values.count(id) != 0; }
    // The value handed back; 0 or empty when there is none.
    int Number(SettingId id) const;
    QString Text(SettingId id) const;

    // Writes the values; settings without one are left untouched.
    void ApplyTo(CXSettings& settings) const;

private:
    std::map<SettingId, std::variant<int, QString>> m_values;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optionsvalues.h"

#include "settings/cxsettings.h"

// A missing id, or an id whose value is held as a QString, gives 0; get_if returns null for the
// other alternative.
int OptionsValues::Number(SettingId id) const
{
    const auto it = m_values.find(id);
    const int* number = it != m_values.end() ? std::get_if<int>(&it->second) : nullptr;
    return number ? *number : 0;
}

QString OptionsValues::Text(SettingId id) const
{
    const auto it = m_values.find(id);
    const QString* text = it != m_values.end() ? std::get_if<QString>(&it->second) : nullptr;
    return text ? *text : QString();
}

void OptionsValues::ApplyTo(CXSettings& settings) const
{
    // Only ids that were Set are written, in the map's key order, each through SetNumber or
    // SetText by the alternative it holds.
    for (const auto& [id, value] : m_values) {
        if (const int* number = std::get_if<int>(&value))
            settings.SetNumber(id, *number);
        else
            settings.SetText(id, std::get<QString>(value));
    }
}

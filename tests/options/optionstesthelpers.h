// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/optionsmessage.h"
#include "settings/cxsettings.h"

#include "fixtures/settingspaths.h"

#include <QTemporaryDir>

#include <memory>

// A settings record with its defaults in a folder of its own; nothing is
// written to the user's store.
class TestSettings
{
public:
    TestSettings()
    {
        m_settings = std::make_unique<CXSettings>(SettingsPathsBelow(m_dir), CXSettings::Access::ReadOnly);
    }
    CXSettings& operator*() { return *m_settings; }
    CXSettings* operator->() { return m_settings.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CXSettings> m_settings;
};

// Records the options sheet's message boxes instead of showing them: give
// Function() to the sheet.
class RecordedMessages
{
public:
    struct Message
    {
        QMessageBox::Icon icon;
        QString text;
    };

    OptionsMessageFunction Function()
    {
        return [this](QWidget*, QMessageBox::Icon icon, const QString& text) {
            messages.push_back({ icon, text });
        };
    }

    std::vector<Message> messages;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/optionspage.h"
class QLabel;

// Auto-Merge Folders: known sub-folder names whose photos move up to the
// folder they are extracted into.
class AutoMergeFoldersPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit AutoMergeFoldersPage(CXSettings& settings, QWidget* parent = nullptr);

    void Activate() override;
    bool ValidatePage() override;
    bool Accept() override;

private:
    void UpdateEnabling();

    QCheckBox* m_enable;
    NameListEditor* m_names;
    QLabel* m_actionLabel;
    SettingChoiceBox* m_action;
};

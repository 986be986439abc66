// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/cxoptionspage.h"
class QLabel;

// Auto-Merge Folders: known sub-folder names whose photos move up to the
// folder they are extracted into.
class CPPDLGOptionsAutoMergeFolders : public CXOptionsPage
{
public:
    explicit CPPDLGOptionsAutoMergeFolders(CXSettings& settings, QWidget* parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;
    bool OnOK() override;

private:
    void UpdateEnabling();

    QCheckBox* m_enable;
    CXVSListBox* m_names;
    QLabel* m_actionLabel;
    SettingChoiceBox* m_action;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/cxoptionspage.h"

// Scanning & Processing: results dialogs, checking, overwriting, the free-space
// check, where photos go, the folder rename, what happens to an archive after
// extraction and how photos are validated.
class CPPDLGOptionsScanProcess : public CXOptionsPage
{
public:
    explicit CPPDLGOptionsScanProcess(CXSettings& settings, QWidget* parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;

private:
    void UpdateEnabling();

    QCheckBox* m_showScanResults;
    QCheckBox* m_showUnpackResults;
    QCheckBox* m_autoCheck;
    QCheckBox* m_overwritePhotos;
    QCheckBox* m_checkDiskSpace;
    QCheckBox* m_autoRenameContainer;
    SettingChoiceBox* m_containerRenameAction;
    SettingChoiceBox* m_extractTo;
    SettingChoiceBox* m_afterExtraction;
    SettingChoiceBox* m_whenToDelete;
    SettingChoiceBox* m_validationLevel;
};

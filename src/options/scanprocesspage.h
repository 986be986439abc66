// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/optionspage.h"

// Scanning & Processing: results dialogs, checking, overwriting, the free-space
// check, where photos go, the folder rename, what happens to an archive after
// extraction and how photos are validated.
class ScanProcessPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit ScanProcessPage(CXSettings& settings, QWidget* parent = nullptr);

    void Activate() override;
    bool ValidatePage() override;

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

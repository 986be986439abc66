// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/cxoptionspage.h"
#include "options/optionsvalues.h"

class CXAfterExtractionCB;
class CXExtractToCB;
class CXPhotoValidationCB;
class CXRenameBehaviorCB;
class CXWhenToDeleteCB;

// Scanning & Processing: results dialogs, checking, overwriting, the free-space
// check, where photos go, the folder rename, what happens to an archive after
// extraction and how photos are validated.
class CPPDLGOptionsScanProcess : public CXOptionsPage
{
public:
    explicit CPPDLGOptionsScanProcess(CXSettings& settings, QWidget* parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;

    ScanProcessOptions Values() const;

private:
    void UpdateEnabling();

    QCheckBox* m_showScanResults;
    QCheckBox* m_showUnpackResults;
    QCheckBox* m_autoCheck;
    QCheckBox* m_overwritePhotos;
    QCheckBox* m_checkDiskSpace;
    QCheckBox* m_autoRenameContainer;
    CXRenameBehaviorCB* m_containerRenameAction;
    CXExtractToCB* m_extractTo;
    CXAfterExtractionCB* m_afterExtraction;
    CXWhenToDeleteCB* m_whenToDelete;
    CXPhotoValidationCB* m_validationLevel;
};

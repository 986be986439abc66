// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/cppdlgoptionsscanprocess.h"

#include "options/optioncombos.h"
#include "settings/cxsettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Box must offer Fill and Select. The object name is taken as Latin-1. Fill runs before Select so
// the stored value is chosen among the filled entries.
template <typename Box> Box* MakeCombo(const char* objectName, int value)
{
    auto* box = new Box;
    box->setObjectName(QString::fromLatin1(objectName));
    box->Fill();
    box->Select(value);
    return box;
}

} // namespace

CPPDLGOptionsScanProcess::CPPDLGOptionsScanProcess(CXSettings& settings, QWidget* parent)
    : CXOptionsPage(settings, parent)
{
    // Stored values are read once, here. From then on the widgets hold the page's state, and
    // Values reads it back.
    const ScanProcessOptions values = ReadScanProcessOptions(settings);
    m_showScanResults
        = MakeCheckBox(QStringLiteral("Show Scanning Results"), "ShowScanResults", values.showScanResults);
    m_showUnpackResults = MakeCheckBox(
        QStringLiteral("Show Unpacking Results"), "ShowUnpackResults", values.showUnpackResults);
    m_autoCheck = MakeCheckBox(QStringLiteral("Auto-Check Found Archives"), "AutoCheck", values.autoCheck);
    m_overwritePhotos = MakeCheckBox(
        QStringLiteral("Overwrite Photos (Otherwise Skip)"), "OverwritePhotos", values.overwritePhotos);
    m_checkDiskSpace = MakeCheckBox(QStringLiteral("Check Available Disk Space before Unpacking"),
        "CheckDiskSpaceBeforeUnpacking", values.checkDiskSpaceBeforeUnpacking);
    // The caption ends in a colon because this check box also serves as the label of its form row
    // next to the rename action combo.
    m_autoRenameContainer = MakeCheckBox(
        QStringLiteral("Auto-Rename Containing Folder:"), "AutoRenameContainer", values.autoRenameContainer);
    m_containerRenameAction
        = MakeCombo<CXRenameBehaviorCB>("ContainerRenameAction", values.containerRenameAction);
    m_extractTo = MakeCombo<CXExtractToCB>("ExtractTo", values.extractTo);
    m_afterExtraction = MakeCombo<CXAfterExtractionCB>("AfterExtraction", values.afterExtraction);
    m_whenToDelete = MakeCombo<CXWhenToDeleteCB>("WhenToDelete", values.whenToDelete);
    m_validationLevel = MakeCombo<CXPhotoValidationCB>("ValidationLevel", values.validationLevel);

    // Three boxes sit in the left column and two in the right. Equal column stretches keep the
    // columns of even width.
    auto* checks = new QGridLayout;
    checks->addWidget(m_showScanResults, 0, 0);
    checks->addWidget(m_showUnpackResults, 1, 0);
    checks->addWidget(m_autoCheck, 2, 0);
    checks->addWidget(m_overwritePhotos, 0, 1);
    checks->addWidget(m_checkDiskSpace, 1, 1);
    checks->setColumnStretch(0, 1);
    checks->setColumnStretch(1, 1);

    auto* choices = new QFormLayout;
    // FieldsStayAtSizeHint keeps the combos at their natural width instead of growing with the
    // page.
    choices->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    choices->addRow(m_autoRenameContainer, m_containerRenameAction);
    choices->addRow(QStringLiteral("Extract Archive Photos To:"), m_extractTo);
    choices->addRow(QStringLiteral("After Successful Extraction:"), m_afterExtraction);
    choices->addRow(QStringLiteral("When to delete:"), m_whenToDelete);

    // The validation label sits above its combo rather than in the form. As the buddy, the label's
    // mnemonic moves focus to the combo.
    auto* validation = new QLabel(QStringLiteral("Extracted Photo Validation:"));
    validation->setBuddy(m_validationLevel);
    auto* validationRow = new QHBoxLayout;
    validationRow->addWidget(m_validationLevel);
    // The stretch keeps the validation combo at its natural width on the left.
    validationRow->addStretch(1);

    auto* layout = new QVBoxLayout(OptionsGroup());
    layout->addLayout(checks);
    layout->addSpacing(8);
    layout->addLayout(choices);
    layout->addSpacing(8);
    layout->addWidget(validation);
    layout->addLayout(validationRow);
    // The closing stretch gathers the spare height at the bottom, so the controls sit at the top.
    layout->addStretch(1);

    // Two controls drive UpdateEnabling: the rename switch and the after-extraction choice. The
    // direct call makes the first state match the stored values.
    connect(m_autoRenameContainer, &QCheckBox::toggled, this, &CPPDLGOptionsScanProcess::UpdateEnabling);
    connect(
        m_afterExtraction, &QComboBox::currentIndexChanged, this, &CPPDLGOptionsScanProcess::UpdateEnabling);
    UpdateEnabling();
}

void CPPDLGOptionsScanProcess::OnSetActive()
{
    // Both OnSetActive and OnKillActive call SetDisplayed. OnKillActive always returns true, so
    // this page never blocks leaving.
    SetDisplayed();
}

bool CPPDLGOptionsScanProcess::OnKillActive()
{
    SetDisplayed();
    return true;
}

ScanProcessOptions CPPDLGOptionsScanProcess::Values() const
{
    // Values reads every widget as it stands, including combos that are disabled, so their last
    // selection is still returned.
    ScanProcessOptions values;
    values.showScanResults = m_showScanResults->isChecked();
    values.showUnpackResults = m_showUnpackResults->isChecked();
    values.autoCheck = m_autoCheck->isChecked();
    values.overwritePhotos = m_overwritePhotos->isChecked();
    values.checkDiskSpaceBeforeUnpacking = m_checkDiskSpace->isChecked();
    values.autoRenameContainer = m_autoRenameContainer->isChecked();
    values.containerRenameAction = m_containerRenameAction->SelectedValue();
    values.extractTo = m_extractTo->SelectedValue();
    values.afterExtraction = m_afterExtraction->SelectedValue();
    values.whenToDelete = m_whenToDelete->SelectedValue();
    values.validationLevel = m_validationLevel->SelectedValue();
    return values;
}

void CPPDLGOptionsScanProcess::UpdateEnabling()
{
    // The rename action can be edited only while auto-rename is checked.
    m_containerRenameAction->setEnabled(m_autoRenameContainer->isChecked());
    // Without a selection the archive may still be deleted, so the timing stays open.
    m_whenToDelete->setEnabled(m_afterExtraction->SelectedValue() != 0);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/scanprocesspage.h"

#include "options/settingchoicebox.h"
#include "settings/cxsettings.h"
#include "util/nameencoding.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Each control is made through the base class's Add calls, which register it with its setting so
// its value is collected; the layouts below only place them inside the Options group.
ScanProcessPage::ScanProcessPage(CXSettings& settings, QWidget* parent)
    : OptionsPage(settings, parent)
{
    m_showScanResults = AddSwitch(SettingId::ShowScanResults);
    m_showUnpackResults = AddSwitch(SettingId::ShowUnpackResults);
    m_autoCheck = AddSwitch(SettingId::AutoCheck);
    m_overwritePhotos = AddSwitch(SettingId::OverwritePhotos);
    m_checkDiskSpace = AddSwitch(SettingId::CheckDiskSpaceBeforeUnpacking);
    m_autoRenameContainer = AddSwitch(SettingId::AutoRenameContainer);
    m_containerRenameAction = AddChoice(SettingId::ContainerRenameAction);
    m_extractTo = AddChoice(SettingId::ExtractTo);
    m_afterExtraction = AddChoice(SettingId::AfterExtraction);
    m_whenToDelete = AddChoice(SettingId::WhenToDelete);
    m_validationLevel = AddChoice(SettingId::ValidationLevel);
    // The first item stores an empty text, so choosing it stores an empty NameEncoding; every
    // other item stores the encoding's name and shows its description with the name in
    // parentheses.
    QList<QPair<QString, QString>> encodings { { QString(), tr("Automatic (detected per archive)") } };
    for (const NameEncodingOption& option : NameEncodingOptions())
        encodings.append({ option.name, option.description + QStringLiteral(" (") + option.name + u')' });
    QComboBox* nameEncoding = AddTextChoice(SettingId::NameEncoding, encodings);

    // Two equally stretched columns of switches, three on the left and two on the right; the
    // AutoRenameContainer switch goes into the form below instead.
    auto* checks = new QGridLayout;
    checks->addWidget(m_showScanResults, 0, 0);
    checks->addWidget(m_showUnpackResults, 1, 0);
    checks->addWidget(m_autoCheck, 2, 0);
    checks->addWidget(m_overwritePhotos, 0, 1);
    checks->addWidget(m_checkDiskSpace, 1, 1);
    checks->setColumnStretch(0, 1);
    checks->setColumnStretch(1, 1);

    auto* choices = new QFormLayout;
    choices->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // The switch stands as the row's label, so the rename action box sits beside it and is greyed
    // out by UpdateEnabling while the switch is off.
    choices->addRow(m_autoRenameContainer, m_containerRenameAction);
    for (SettingChoiceBox* box : { m_extractTo, m_afterExtraction, m_whenToDelete })
        choices->addRow(SheetLabel(box->Setting()), box);
    choices->addRow(SheetLabel(SettingId::NameEncoding), nameEncoding);

    // The validation choice has its label on its own line; the trailing stretch keeps the box on
    // the next line at its own width.
    auto* validation = new QLabel(SheetLabel(SettingId::ValidationLevel));
    validation->setBuddy(m_validationLevel);
    auto* validationRow = new QHBoxLayout;
    validationRow->addWidget(m_validationLevel);
    validationRow->addStretch(1);

    auto* layout = new QVBoxLayout(OptionsGroup());
    layout->addLayout(checks);
    layout->addSpacing(8);
    layout->addLayout(choices);
    layout->addSpacing(8);
    layout->addWidget(validation);
    layout->addLayout(validationRow);
    layout->addStretch(1);

    connect(m_autoRenameContainer, &QCheckBox::toggled, this, &ScanProcessPage::UpdateEnabling);
    connect(m_afterExtraction, &QComboBox::currentIndexChanged, this, &ScanProcessPage::UpdateEnabling);
    // Run once because the controls got their values from the Add calls above, before these
    // connections existed, so no signal has set the enabling yet.
    UpdateEnabling();
}

void ScanProcessPage::Activate()
{
    // Being shown is enough for the page's values to be collected and applied after Save.
    SetDisplayed();
}

bool ScanProcessPage::ValidatePage()
{
    // The page never refuses to be left; leaving it also marks it displayed.
    SetDisplayed();
    return true;
}

void ScanProcessPage::UpdateEnabling()
{
    // The rename action can only be chosen while its switch is checked.
    m_containerRenameAction->setEnabled(m_autoRenameContainer->isChecked());
    // Without a selection the archive may still be deleted, so the timing stays open.
    m_whenToDelete->setEnabled(m_afterExtraction->SelectedValue() != int(AfterExtractionAction::DoNothing));
}

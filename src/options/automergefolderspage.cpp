// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/automergefolderspage.h"

#include "options/namelisteditor.h"
#include "options/settingchoicebox.h"
#include "settings/cxsettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AutoMergeFoldersPage::AutoMergeFoldersPage(CXSettings& settings, QWidget* parent)
    : OptionsPage(settings, parent)
{
    // The list, the choice and the switch come from OptionsPage helpers keyed by their SettingId.
    // The label takes the sheet's caption for the action setting.
    m_names = AddNameList(SettingId::AutoMergeFolderNames);
    m_action = AddChoice(SettingId::AutoMergeSearchAction);
    m_actionLabel = new QLabel(SheetLabel(SettingId::AutoMergeSearchAction));
    m_enable = AddSwitch(SettingId::EnableAutoMergeFolders);
    // As the buddy, the label's mnemonic moves focus to the choice box.
    m_actionLabel->setBuddy(m_action);

    auto* description = new QLabel(
        tr("Pictrove can automatically move the contents (photos) from an archives sub-folders.  List "
           "known folder names (such as pics, standard, premium) and it will search the archive for "
           "matching names (case-insensitive) and move the photos to the root containing folder."));
    description->setWordWrap(true);

    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(m_actionLabel);
    actionRow->addWidget(m_action);
    actionRow->addStretch(1);

    auto* lists = new QHBoxLayout;
    // The names list and an equal stretch share the row, so the list takes about half the width.
    lists->addWidget(m_names, 1);
    lists->addStretch(1);

    auto* layout = new QVBoxLayout(OptionsGroup());
    layout->addWidget(description);
    layout->addSpacing(6);
    layout->addWidget(m_enable);
    // The stretch factor of 1 gives the list row the page's spare height.
    layout->addLayout(lists, 1);
    layout->addLayout(actionRow);

    // The switch drives the enabling. The direct call makes the first state match the stored
    // switch.
    connect(m_enable, &QCheckBox::toggled, this, &AutoMergeFoldersPage::UpdateEnabling);
    UpdateEnabling();
}

void AutoMergeFoldersPage::Activate()
{
    // All three entry points call SetDisplayed. ValidatePage and Accept always return true, so
    // this page never blocks leaving or OK.
    SetDisplayed();
}

bool AutoMergeFoldersPage::ValidatePage()
{
    SetDisplayed();
    return true;
}

bool AutoMergeFoldersPage::Accept()
{
    SetDisplayed();
    return true;
}

void AutoMergeFoldersPage::UpdateEnabling()
{
    // Only the names, the action and its label follow the switch; the switch itself stays usable.
    const bool on = m_enable->isChecked();
    m_names->setEnabled(on);
    m_actionLabel->setEnabled(on);
    m_action->setEnabled(on);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/smartextractionpage.h"

#include "options/namelisteditor.h"
#include "options/settingchoicebox.h"
#include "settings/cxsettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Copies the editor's items in their listed order for the duplicate check.
QStringList Entries(const NameListEditor* list)
{
    QStringList names;
    for (int i = 0; i < list->Count(); ++i)
        names << list->GetItemText(i);
    return names;
}

} // namespace

SmartExtractionPage::SmartExtractionPage(CXSettings& settings, QWidget* parent)
    : OptionsPage(settings, parent)
{
    // MakeGroup registers each group's controls with the page; the ForceGroup structs keep only
    // the pointers for the layout and the checks.
    m_folder = MakeGroup(SettingId::EnableForceExtract2Folder, SettingId::Extract2FolderNames,
        SettingId::Extract2FolderSearchAction);
    m_here = MakeGroup(SettingId::EnableForceExtract2Here, SettingId::Extract2HereNames,
        SettingId::Extract2HereSearchAction);

    auto* description = new QLabel(
        tr("Zeziz Edaridezoz analyzes an archive's contents to determine the best way to extract its "
           "images (this includes an archives' sub-folders).  You can override Zeziz Edaridezoz's "
           "behavior and force \"Extract to Folder\" or \"Extract to Here\" by listing sub-folder "
           "names to ignore."));
    description->setWordWrap(true);

    // Each group fills one column of four rows; the names list in row 1 takes the extra height and
    // the two columns share the width equally.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    int column = 0;
    for (const ForceGroup* group : { &m_folder, &m_here }) {
        grid->addWidget(group->enable, 0, column);
        grid->addWidget(group->names, 1, column);
        grid->addWidget(group->actionLabel, 2, column);
        grid->addWidget(group->action, 3, column);
        grid->setColumnStretch(column, 1);
        ++column;
    }
    grid->setRowStretch(1, 1);

    auto* layout = new QVBoxLayout(OptionsGroup());
    layout->addWidget(description);
    layout->addSpacing(6);
    layout->addLayout(grid, 1);
}

SmartExtractionPage::ForceGroup SmartExtractionPage::MakeGroup(
    SettingId enable, SettingId names, SettingId action)
{
    ForceGroup group;
    group.enable = AddSwitch(enable);
    group.names = AddNameList(names);
    // true: the search actions are listed by their texts.
    group.action = AddChoice(action, true);
    group.actionLabel = new QLabel(SheetLabel(action));
    group.actionLabel->setBuddy(group.action);
    // The lambda holds a copy of the group, whose pointers are already set, so it does not depend
    // on where the returned struct is stored.
    connect(group.enable, &QCheckBox::toggled, this, [group] { UpdateGroup(group); });
    // Sets the enabling for the switch's starting value before any toggle can.
    UpdateGroup(group);
    return group;
}

void SmartExtractionPage::UpdateGroup(const ForceGroup& group)
{
    const bool on = group.enable->isChecked();
    group.names->setEnabled(on);
    group.actionLabel->setEnabled(on);
    group.action->setEnabled(on);
}

void SmartExtractionPage::Activate()
{
    SetDisplayed();
}

bool SmartExtractionPage::ValidatePage()
{
    // A page whose lists share a name stays active and is not marked displayed until the names
    // differ.
    if (!CheckDuplicates())
        return false;
    SetDisplayed();
    return true;
}

bool SmartExtractionPage::Accept()
{
    // Save runs the same check, since the lists may be edited after the page was last validated.
    return CheckDuplicates();
}

QStringList SmartExtractionPage::DuplicateNames(const QStringList& folderNames, const QStringList& hereNames)
{
    QStringList duplicates;
    for (const QString& folder : folderNames) {
        const QString name = folder.toLower();
        for (const QString& here : hereNames) {
            // Compared lower-cased, e.g. "Raw" in one list and "RAW" in the other give the single
            // entry "raw"; contains keeps a name that repeats in either list from being added
            // twice.
            if (name == here.toLower() && !duplicates.contains(name))
                duplicates << name;
        }
    }
    // Every entry is already lower case, so the plain sort orders them alphabetically.
    duplicates.sort();
    return duplicates;
}

QString SmartExtractionPage::DuplicateNamesMessage(const QStringList& duplicates)
{
    QString text = tr(
        "The following folder names exist in both the 'Extract to Folder' and 'Extract to Here' fields:\n\n");
    // Each name gets its own line, after a tab and "> ".
    for (const QString& name : duplicates)
        text += QStringLiteral("\t> ") + name + QLatin1Char('\n');
    return text
        + tr(
            "\nPlease make sure each field contains unique folder names before clicking on 'Save'.");
}

bool SmartExtractionPage::CheckDuplicates()
{
    // Shared names are only refused while both switches are checked.
    if (!m_folder.enable->isChecked() || !m_here.enable->isChecked())
        return true;
    const QStringList duplicates = DuplicateNames(Entries(m_folder.names), Entries(m_here.names));
    if (duplicates.isEmpty())
        return true;
    ShowMessage(QMessageBox::Warning, DuplicateNamesMessage(duplicates));
    return false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/cppdlgoptionssmartextraction.h"

#include "options/cxvslistbox.h"
#include "options/optioncombos.h"
#include "options/optionsmessage.h"
#include "settings/cxsettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Each entry text of the list, in list order, with repeats kept; an empty list gives an empty
// list.
QStringList Entries(const CXVSListBox* list)
{
    QStringList names;
    for (int i = 0; i < list->GetCount(); ++i)
        names << list->GetItemText(i);
    return names;
}

} // namespace

CPPDLGOptionsSmartExtraction::CPPDLGOptionsSmartExtraction(CXSettings& settings, QWidget* parent)
    : CXOptionsPage(settings, parent)
{
    // The controls start from the stored values; nothing is written back here, and Values() reads
    // the controls again.
    const SmartExtractionOptions values = ReadSmartExtractionOptions(settings);
    // The name is the prefix of the object names, so this group's controls are
    // EnableForceExtract2Folder, Extract2FolderNames and Extract2FolderSearchAction.
    m_folder = MakeGroup(QStringLiteral("Enable Force 'Extract to Folder...'"), "Extract2Folder",
        values.enableForceExtract2Folder, values.extract2FolderNames,
        QStringLiteral("'Extract to Folder...' Search Action:"), values.extract2FolderSearchAction);
    m_here = MakeGroup(QStringLiteral("Enable Force 'Extract to Here...'"), "Extract2Here",
        values.enableForceExtract2Here, values.extract2HereNames,
        QStringLiteral("'Extract to Here...' Search Action:"), values.extract2HereSearchAction);

    auto* description = new QLabel(QStringLiteral(
        "Zeziz Edaridezoz analyzes an archive's contents to determine the best way to extract its "
        "images (this includes an archives' sub-folders).  You can override Zeziz Edaridezoz's "
        "behavior and force \"Extract to Folder\" or \"Extract to Here\" by listing sub-folder "
        "names to ignore."));
    description->setWordWrap(true);

    // One column per group, Folder on the left and Here on the right; the rows are switch, list,
    // label and search action.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    int column = 0;
    for (const ForceGroup* group : { &m_folder, &m_here }) {
        grid->addWidget(group->enable, 0, column);
        grid->addWidget(group->names, 1, column);
        grid->addWidget(group->actionLabel, 2, column);
        grid->addWidget(group->action, 3, column);
        // Both columns get the same stretch, so the two groups share the width equally.
        grid->setColumnStretch(column, 1);
        ++column;
    }
    // Only the list row takes extra height.
    grid->setRowStretch(1, 1);

    auto* layout = new QVBoxLayout(OptionsGroup());
    layout->addWidget(description);
    layout->addSpacing(6);
    layout->addLayout(grid, 1);
}

CPPDLGOptionsSmartExtraction::ForceGroup CPPDLGOptionsSmartExtraction::MakeGroup(const QString& title,
    const char* name, bool enabled, const QString& names, const QString& actionTitle, int action)
{
    const QString prefix = QString::fromLatin1(name);
    ForceGroup group;
    group.enable = MakeCheckBox(title, ("EnableForce" + prefix).toLatin1().constData(), enabled);
    group.names = new CXVSListBox(QStringLiteral("Names"));
    group.names->setObjectName(prefix + QStringLiteral("Names"));
    group.names->SetStandardButtons(CXVSListBox::kNewButton | CXVSListBox::kDeleteButton);
    group.names->SetNamesText(names);
    group.action = new CXSearchActionCB(true);
    group.action->setObjectName(prefix + QStringLiteral("SearchAction"));
    group.action->Fill();
    group.action->Select(action);
    group.actionLabel = new QLabel(actionTitle);
    // The combo box is the label's buddy, so focus reached through the label goes to it.
    group.actionLabel->setBuddy(group.action);
    // The lambda copies the group, which holds only pointers, so the copy stays valid after this
    // local group is returned.
    connect(group.enable, &QCheckBox::toggled, this, [group] { UpdateGroup(group); });
    // Run once now so that a group read with its switch off starts disabled.
    UpdateGroup(group);
    return group;
}

void CPPDLGOptionsSmartExtraction::UpdateGroup(const ForceGroup& group)
{
    // The list, its label and the search action follow the switch; the switch itself stays
    // enabled.
    const bool on = group.enable->isChecked();
    group.names->setEnabled(on);
    group.actionLabel->setEnabled(on);
    group.action->setEnabled(on);
}

void CPPDLGOptionsSmartExtraction::OnSetActive()
{
    // Showing the page is enough for its values to be applied.
    SetDisplayed();
}

bool CPPDLGOptionsSmartExtraction::OnKillActive()
{
    // A shared name refuses the leave; CheckDuplicates has already shown the warning.
    if (!CheckDuplicates())
        return false;
    SetDisplayed();
    return true;
}

bool CPPDLGOptionsSmartExtraction::OnOK()
{
    // The final read on Save repeats the same check, so the sheet cannot close with a name in both
    // active lists.
    return CheckDuplicates();
}

SmartExtractionOptions CPPDLGOptionsSmartExtraction::Values() const
{
    // Read from the controls at call time; NamesText joins the entries, so repeats within one list
    // stay in the result.
    SmartExtractionOptions values;
    values.enableForceExtract2Folder = m_folder.enable->isChecked();
    values.extract2FolderSearchAction = m_folder.action->SelectedValue();
    values.extract2FolderNames = m_folder.names->NamesText();
    values.enableForceExtract2Here = m_here.enable->isChecked();
    values.extract2HereSearchAction = m_here.action->SelectedValue();
    values.extract2HereNames = m_here.names->NamesText();
    return values;
}

QStringList CPPDLGOptionsSmartExtraction::DuplicateNames(
    const QStringList& folderNames, const QStringList& hereNames)
{
    QStringList duplicates;
    // Every pair is compared. Example: Folder {"Raw", "raw"} and Here {"RAW", "jpg"} give ["raw"]
    // once.
    for (const QString& folder : folderNames) {
        const QString name = folder.toLower();
        for (const QString& here : hereNames) {
            if (name == here.toLower() && !duplicates.contains(name))
                duplicates << name;
        }
    }
    // All entries are lower-case already, so the plain sort orders them alphabetically.
    duplicates.sort();
    return duplicates;
}

QString CPPDLGOptionsSmartExtraction::DuplicateNamesMessage(const QStringList& duplicates)
{
    QString text = QStringLiteral(
        "The following folder names exist in both the 'Extract to Folder' and 'Extract to Here' fields:\n\n");
    // Each name gets its own line, indented by a tab and marked with "> ".
    for (const QString& name : duplicates)
        text += QStringLiteral("\t> ") + name + QLatin1Char('\n');
    return text
        + QStringLiteral(
            "\nPlease make sure each field contains unique folder names before clicking on 'Save'.");
}

bool CPPDLGOptionsSmartExtraction::CheckDuplicates()
{
    // With either switch off the lists may overlap freely, since only one of them is in force.
    if (!m_folder.enable->isChecked() || !m_here.enable->isChecked())
        return true;
    // The check reads the entries now shown, not the stored names.
    const QStringList duplicates = DuplicateNames(Entries(m_folder.names), Entries(m_here.names));
    if (duplicates.isEmpty())
        return true;
    ShowOptionsMessage(this, QMessageBox::Warning, DuplicateNamesMessage(duplicates));
    return false;
}

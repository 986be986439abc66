// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/cppdlgoptionsgeneral.h"

#include "options/optioncombos.h"
#include "settings/cxsettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CPPDLGOptionsGeneral::CPPDLGOptionsGeneral(CXSettings& settings, QWidget* parent)
    : CXOptionsPage(settings, parent)
{
    // Stored values are read once, here. The boxes and combos then hold the page's state until
    // Values reads them back.
    const GeneralOptions values = ReadGeneralOptions(settings);
    m_minimizeToTray
        = MakeCheckBox(QStringLiteral("Minimize to System Tray"), "MinimizeToTray", values.minimizeToTray);
    m_minimizeOnExit = MakeCheckBox(
        QStringLiteral("Minimize Window on Exit or Close"), "MinimizeOnExit", values.minimizeOnExit);
    m_showTooltips = MakeCheckBox(QStringLiteral("Show Tooltip Hints"), "ShowTooltips", values.showTooltips);
    m_alwaysShowIcon = MakeCheckBox(
        QStringLiteral("Always Show System Tray Icon"), "AlwaysShowIcon", values.alwaysShowIcon);
    m_showSplashscreen
        = MakeCheckBox(QStringLiteral("Show Splashscreen"), "ShowSplashscreen", values.showSplashscreen);
    m_confirmCancelProcessing = MakeCheckBox(QStringLiteral("Confirm Before Cancelling Processing"),
        "ConfirmCancelProcessing", values.confirmCancelProcessing);
    m_confirmExit = MakeCheckBox(QStringLiteral("Confirm Before Exiting"), "ConfirmExit", values.confirmExit);
    m_confirmCancelScanning = MakeCheckBox(QStringLiteral("Confirm Before Cancelling Scanning"),
        "ConfirmCancelScanning", values.confirmCancelScanning);
    m_confirmDeleteArchive = MakeCheckBox(QStringLiteral("Confirm Before Deleting Archive"),
        "ConfirmDeleteArchive", values.confirmDeleteArchive);
    m_autoSizeArchiveNameColumn = MakeCheckBox(QStringLiteral("Auto-Size Archive Name Column"),
        "AutoSizeArchiveNameColumn", values.autoSizeArchiveNameColumn);

    // Each combo is filled and then set to the stored value, with an object name that matches the
    // name of its option.
    m_displayArchiveNameAs = new CXArchiveDisplayCB;
    m_displayArchiveNameAs->setObjectName(QStringLiteral("DisplayArchiveNameAs"));
    m_displayArchiveNameAs->Fill();
    m_displayArchiveNameAs->Select(values.displayArchiveNameAs);
    m_dblClickBehavior = new CXDoubleClickBehaviorCB;
    m_dblClickBehavior->setObjectName(QStringLiteral("DblClickBehavior"));
    m_dblClickBehavior->Fill();
    m_dblClickBehavior->Select(values.dblClickBehavior);

    m_clearHistory = new QPushButton(QStringLiteral("Clear Source Folder History"));
    m_clearHistory->setObjectName(QStringLiteral("ClearHistory"));

    auto* window = new QVBoxLayout;
    // The left column holds window and tray behaviour and the right holds confirmations. Each
    // column ends in a stretch so its boxes sit at the top, and equal factors give the two columns
    // equal width.
    for (QCheckBox* box : { m_minimizeToTray, m_alwaysShowIcon, m_minimizeOnExit, m_showTooltips,
             m_showSplashscreen, m_autoSizeArchiveNameColumn })
        window->addWidget(box);
    window->addStretch(1);
    auto* confirmations = new QVBoxLayout;
    for (QCheckBox* box :
        { m_confirmExit, m_confirmCancelScanning, m_confirmCancelProcessing, m_confirmDeleteArchive })
        confirmations->addWidget(box);
    confirmations->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(window, 1);
    columns->addSpacing(12);
    columns->addLayout(confirmations, 1);

    auto* choices = new QFormLayout;
    // FieldsStayAtSizeHint keeps the two combos at their natural width instead of growing with the
    // page.
    choices->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    choices->addRow(QStringLiteral("Display Photo Archive Name as:"), m_displayArchiveNameAs);
    choices->addRow(QStringLiteral("Double-Click Behavior:"), m_dblClickBehavior);

    auto* history = new QHBoxLayout;
    history->addWidget(m_clearHistory);
    history->addStretch(1);

    auto* layout = new QVBoxLayout(OptionsGroup());
    layout->addLayout(columns);
    layout->addSpacing(6);
    layout->addLayout(choices);
    // The stretch pushes the history button to the bottom of the page, under the choices.
    layout->addStretch(1);
    layout->addLayout(history);

    // Only the minimize-to-tray box drives the tray-icon box. The direct call applies the rule to
    // the stored values before the page is first shown.
    connect(m_minimizeToTray, &QCheckBox::toggled, this, &CPPDLGOptionsGeneral::UpdateTrayIconBox);
    connect(m_clearHistory, &QPushButton::clicked, this, &CPPDLGOptionsGeneral::OnClearHistory);
    UpdateTrayIconBox();
}

void CPPDLGOptionsGeneral::OnSetActive()
{
    // The rule is applied again each time the page is shown.
    UpdateTrayIconBox();
}

GeneralOptions CPPDLGOptionsGeneral::Values() const
{
    // Values only reads the current widget states; nothing is written to the settings here.
    GeneralOptions values;
    values.minimizeToTray = m_minimizeToTray->isChecked();
    values.minimizeOnExit = m_minimizeOnExit->isChecked();
    values.showTooltips = m_showTooltips->isChecked();
    values.alwaysShowIcon = m_alwaysShowIcon->isChecked();
    values.showSplashscreen = m_showSplashscreen->isChecked();
    values.confirmCancelProcessing = m_confirmCancelProcessing->isChecked();
    values.confirmExit = m_confirmExit->isChecked();
    values.confirmCancelScanning = m_confirmCancelScanning->isChecked();
    values.confirmDeleteArchive = m_confirmDeleteArchive->isChecked();
    values.autoSizeArchiveNameColumn = m_autoSizeArchiveNameColumn->isChecked();
    values.displayArchiveNameAs = m_displayArchiveNameAs->SelectedValue();
    values.dblClickBehavior = m_dblClickBehavior->SelectedValue();
    return values;
}

void CPPDLGOptionsGeneral::UpdateTrayIconBox()
{
    // While minimizing to tray is on, the icon box is forced on and locked. Turning minimize off
    // only unlocks it and leaves it checked, so the user must clear it by hand.
    if (m_minimizeToTray->isChecked()) {
        m_alwaysShowIcon->setChecked(true);
        m_alwaysShowIcon->setEnabled(false);
    } else {
        m_alwaysShowIcon->setEnabled(true);
    }
}

void CPPDLGOptionsGeneral::OnClearHistory()
{
    // Clearing writes to the settings record at once rather than on OK. The button is then
    // disabled, so it acts once per page, and the flag lets the sheet learn of it.
    m_settings.SetHistory({});
    m_clearHistory->setEnabled(false);
    m_historyCleared = true;
}

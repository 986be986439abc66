// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/generalpage.h"

#include "options/settingchoicebox.h"
#include "settings/cxsettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

GeneralPage::GeneralPage(CXSettings& settings, QWidget* parent)
    : OptionsPage(settings, parent)
{
    m_minimizeToTray = AddSwitch(SettingId::MinimizeToTray);
    m_minimizeOnExit = AddSwitch(SettingId::MinimizeOnExit);
    m_showTooltips = AddSwitch(SettingId::ShowTooltips);
    m_alwaysShowIcon = AddSwitch(SettingId::AlwaysShowIcon);
    m_showSplashscreen = AddSwitch(SettingId::ShowSplashscreen);
    m_confirmCancelProcessing = AddSwitch(SettingId::ConfirmCancelProcessing);
    m_confirmExit = AddSwitch(SettingId::ConfirmExit);
    m_confirmCancelScanning = AddSwitch(SettingId::ConfirmCancelScanning);
    m_confirmDeleteArchive = AddSwitch(SettingId::ConfirmDeleteArchive);
    m_autoSizeArchiveNameColumn = AddSwitch(SettingId::AutoSizeArchiveNameColumn);
    m_displayArchiveNameAs = AddChoice(SettingId::DisplayArchiveNameAs);
    m_dblClickBehavior = AddChoice(SettingId::DblClickBehavior);

    m_clearHistory = new QPushButton(tr("Clear Source Folder History"));
    m_clearHistory->setObjectName(QStringLiteral("ClearHistory"));

    auto* window = new QVBoxLayout;
    // Window switches form the left column, in this order rather than creation order, so the tray
    // icon box sits right under minimize-to-tray.
    for (QCheckBox* box : { m_minimizeToTray, m_alwaysShowIcon, m_minimizeOnExit, m_showTooltips,
             m_showSplashscreen, m_autoSizeArchiveNameColumn })
        window->addWidget(box);
    window->addStretch(1);
    auto* confirmations = new QVBoxLayout;
    // Confirmation switches form the right column; the stretches keep both columns top-aligned.
    for (QCheckBox* box :
        { m_confirmExit, m_confirmCancelScanning, m_confirmCancelProcessing, m_confirmDeleteArchive })
        confirmations->addWidget(box);
    confirmations->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(window, 1);
    columns->addSpacing(12);
    columns->addLayout(confirmations, 1);

    auto* choices = new QFormLayout;
    // The combo boxes keep their size hint instead of widening to the form.
    choices->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (SettingChoiceBox* box : { m_displayArchiveNameAs, m_dblClickBehavior })
        choices->addRow(SheetLabel(box->Setting()), box);

    auto* history = new QHBoxLayout;
    history->addWidget(m_clearHistory);
    history->addStretch(1);

    auto* layout = new QVBoxLayout(OptionsGroup());
    layout->addLayout(columns);
    layout->addSpacing(6);
    layout->addLayout(choices);
    // This stretch pushes the history button to the bottom of the group.
    layout->addStretch(1);
    layout->addLayout(history);

    connect(m_minimizeToTray, &QCheckBox::toggled, this, &GeneralPage::UpdateTrayIconBox);
    connect(m_clearHistory, &QPushButton::clicked, this, &GeneralPage::OnClearHistory);
    // Applied once so that a stored minimize-to-tray locks the icon box from the start.
    UpdateTrayIconBox();
}

void GeneralPage::Activate()
{
    // Applied again on each activation, so the lock holds whenever the page is shown.
    UpdateTrayIconBox();
}

void GeneralPage::UpdateTrayIconBox()
{
    // While minimize-to-tray is on, the icon switch is forced on and locked; turning
    // minimize-to-tray off unlocks it but leaves it checked.
    if (m_minimizeToTray->isChecked()) {
        m_alwaysShowIcon->setChecked(true);
        m_alwaysShowIcon->setEnabled(false);
    } else {
        m_alwaysShowIcon->setEnabled(true);
    }
}

void GeneralPage::OnClearHistory()
{
    // Unlike the page's other controls, this writes to the settings record at once, before Save or
    // Cancel.
    m_settings.SetHistory({});
    // Disabled afterwards, so the history is cleared at most once per page.
    m_clearHistory->setEnabled(false);
    // The flag records the clear for the caller.
    m_historyCleared = true;
}

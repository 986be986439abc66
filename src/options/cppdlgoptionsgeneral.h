// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/cxoptionspage.h"

class QPushButton;

// General: window, tray, tooltip and confirmation switches, how the list names
// archives and what a double-click opens, and the source-folder history.
class CPPDLGOptionsGeneral : public CXOptionsPage
{
public:
    explicit CPPDLGOptionsGeneral(CXSettings& settings, QWidget* parent = nullptr);

    void OnSetActive() override;

    // "Clear Source Folder History" was pressed: the history of the settings
    // record is empty even when the sheet is cancelled.
    bool HistoryCleared() const { return m_historyCleared; }

private:
    // A tray icon that minimising needs is always shown.
    void UpdateTrayIconBox();
    void OnClearHistory();

    QCheckBox* m_minimizeToTray;
    QCheckBox* m_minimizeOnExit;
    QCheckBox* m_showTooltips;
    QCheckBox* m_alwaysShowIcon;
    QCheckBox* m_showSplashscreen;
    QCheckBox* m_confirmCancelProcessing;
    QCheckBox* m_confirmExit;
    QCheckBox* m_confirmCancelScanning;
    QCheckBox* m_confirmDeleteArchive;
    QCheckBox* m_autoSizeArchiveNameColumn;
    SettingChoiceBox* m_displayArchiveNameAs;
    SettingChoiceBox* m_dblClickBehavior;
    QPushButton* m_clearHistory;
    bool m_historyCleared = false;
};

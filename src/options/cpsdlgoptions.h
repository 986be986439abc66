// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/optionsmessage.h"
#include "options/optionsvalues.h"

#include <QDialog>

class CPPDLGOptionsAutoMergeFolders;
class CPPDLGOptionsGeneral;
class CPPDLGOptionsImageTypeFilters;
class CPPDLGOptionsScanProcess;
class CPPDLGOptionsSmartExtraction;
class CXOptionsPage;
class CXSettings;
class QPushButton;
class QTabWidget;

// The options sheet: five tabbed pages with "Save", Cancel and "Help". Run it
// with exec(); after QDialog::Accepted, Values() holds what to apply. The
// sheet writes nothing to the settings except an emptied source-folder
// history (see HistoryCleared).
class CPSDLGOptions : public QDialog
{
public:
    enum Page
    {
        kGeneralPage,
        kScanProcessPage,
        kImageTypeFiltersPage,
        kSmartExtractionPage,
        kAutoMergeFoldersPage,
        kPageCount
    };

    // message: how the pages show their messages; empty: the desktop's boxes.
    explicit CPSDLGOptions(CXSettings& settings, QWidget* parent = nullptr, int firstPage = kGeneralPage,
        OptionsMessageFunction message = {});

    // The General values, and those of every other page that was displayed.
    OptionsValues Values() const;
    bool HistoryCleared() const;

    int ActivePage() const;
    // Switches pages as a click on a tab does: the active page may refuse.
    bool SetActivePage(int page);
    CXOptionsPage* Page(int page) const;
    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* SaveButton() const { return m_save; }

    // "Save": the active page may refuse to be left, each displayed page its
    // final read; otherwise the sheet closes with Accepted.
    void OnSave();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCurrentChanged(int index);
    void OnHelp();

    CPPDLGOptionsGeneral* m_general;
    CPPDLGOptionsScanProcess* m_scanProcess;
    CPPDLGOptionsImageTypeFilters* m_imageTypeFilters;
    CPPDLGOptionsSmartExtraction* m_smartExtraction;
    CPPDLGOptionsAutoMergeFolders* m_autoMergeFolders;
    QTabWidget* m_tabs;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_help;
    int m_activePage = -1;
    bool m_leaveApproved = false;
    bool m_visited[kPageCount] = {};
};

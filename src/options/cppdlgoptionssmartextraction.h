// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/cxoptionspage.h"
#include <QStringList>

class CXVSListBox;
class QLabel;

// The analysis page: two lists of folder names that force "Extract to Folder"
// or "Extract to Here", each with its switch and search action. A name may
// not stand in both lists while both are switched on.
class CPPDLGOptionsSmartExtraction : public CXOptionsPage
{
public:
    explicit CPPDLGOptionsSmartExtraction(CXSettings& settings, QWidget* parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;
    bool OnOK() override;

    // The names found in both lists without regard to case: lower-cased, each
    // once, sorted.
    static QStringList DuplicateNames(const QStringList& folderNames, const QStringList& hereNames);
    static QString DuplicateNamesMessage(const QStringList& duplicates);

private:
    struct ForceGroup
    {
        QCheckBox* enable = nullptr;
        CXVSListBox* names = nullptr;
        QLabel* actionLabel = nullptr;
        SettingChoiceBox* action = nullptr;
    };

    ForceGroup MakeGroup(SettingId enable, SettingId names, SettingId action);
    static void UpdateGroup(const ForceGroup& group);
    // False, after the message, when both lists are on and share a name.
    bool CheckDuplicates();

    ForceGroup m_folder;
    ForceGroup m_here;
};

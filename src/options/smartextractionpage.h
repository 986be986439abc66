// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/optionspage.h"
#include <QStringList>

class NameListEditor;
class QLabel;

// The analysis page: two lists of folder names that force "Extract to Folder"
// or "Extract to Here", each with its switch and search action. A name may
// not stand in both lists while both are switched on.
class SmartExtractionPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit SmartExtractionPage(CXSettings& settings, QWidget* parent = nullptr);

    void Activate() override;
    bool ValidatePage() override;
    bool Accept() override;

    // The names found in both lists without regard to case: lower-cased, each
    // once, sorted.
    static QStringList DuplicateNames(const QStringList& folderNames, const QStringList& hereNames);
    static QString DuplicateNamesMessage(const QStringList& duplicates);

private:
    struct ForceGroup
    {
        QCheckBox* enable = nullptr;
        NameListEditor* names = nullptr;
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

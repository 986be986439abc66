// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/optionsmessage.h"
#include "options/optionsvalues.h"

#include <QList>
#include <QPair>
#include <QWidget>

class CXSettings;
class NameListEditor;
class QGroupBox;
class QCheckBox;
class QComboBox;
class SettingChoiceBox;

// One page of the options sheet. A page shows its own copy of the settings it
// carries and never writes the settings record itself; the sheet asks it
// before it is left and when "Save" is pressed.
class OptionsPage : public QWidget
{
    Q_OBJECT

public:
    OptionsPage(CXSettings& settings, QWidget* parent);

    // The page has become the active one.
    virtual void Activate() { }
    // The page is about to be left (or "Save" was pressed while it is active).
    // False keeps it active.
    virtual bool ValidatePage() { return true; }
    // "Save": the last read of the controls. False keeps the sheet open.
    virtual bool Accept() { return true; }
    // Cancel: the sheet closes without saving.
    virtual void Reject() { }

    // Whether the page was displayed, so that its values are to be applied.
    bool IsDisplayed() const { return m_displayed; }
    // Adds what the page's controls hold.
    virtual void CollectValues(OptionsValues& values) const;
    // How the page shows its messages; empty: the desktop's message box.
    void SetMessageFunction(OptionsMessageFunction message) { m_message = std::move(message); }

protected:
    // The "Options" group box that holds the page's controls.
    QGroupBox* OptionsGroup() const { return m_group; }
    // The control of a setting, labelled, named and set as its descriptor
    // and the settings record say; its value is collected with the page's.
    QCheckBox* AddSwitch(SettingId id);
    SettingChoiceBox* AddChoice(SettingId id, bool sorted = false);
    NameListEditor* AddNameList(SettingId id);
    // A drop-down of the texts a text setting takes, each with its words.
    QComboBox* AddTextChoice(SettingId id, const QList<QPair<QString, QString>>& texts);
    void SetDisplayed() { m_displayed = true; }
    void ShowMessage(QMessageBox::Icon icon, const QString& text);

    CXSettings& m_settings;

private:
    QGroupBox* m_group;
    QList<QPair<SettingId, QWidget*>> m_controls;
    OptionsMessageFunction m_message;
    bool m_displayed = false;
};

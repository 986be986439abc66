// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class CXSettings;
class QGroupBox;
class QCheckBox;

// One page of the options sheet. A page shows its own copy of the settings it
// carries and never writes the settings record itself; the sheet asks it
// before it is left and when "Save" is pressed.
class CXOptionsPage : public QWidget
{
public:
    CXOptionsPage(CXSettings& settings, QWidget* parent);

    // The page has become the active one.
    virtual void OnSetActive() { }
    // The page is about to be left (or "Save" was pressed while it is active).
    // False keeps it active.
    virtual bool OnKillActive() { return true; }
    // "Save": the last read of the controls. False keeps the sheet open.
    virtual bool OnOK() { return true; }
    virtual void OnCancel() { }

    // Whether the page was displayed, so that its values are to be applied.
    bool IsDisplayed() const { return m_displayed; }

protected:
    // The "Options" group box that holds the page's controls.
    QGroupBox* OptionsGroup() const { return m_group; }
    QCheckBox* MakeCheckBox(const QString& text, const char* objectName, bool checked);
    void SetDisplayed() { m_displayed = true; }

    CXSettings& m_settings;

private:
    QGroupBox* m_group;
    bool m_displayed = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optionspage.h"

#include "options/namelisteditor.h"
#include "options/settingchoicebox.h"
#include "settings/cxsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

OptionsPage::OptionsPage(CXSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_group(new QGroupBox(tr("Options")))
{
    // The page's layout holds only the group box; the Add functions create controls but leave
    // placing them to the caller.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
}

QCheckBox* OptionsPage::AddSwitch(SettingId id)
{
    // Each Add function builds its control from the setting's current value, names it after the
    // descriptor and records it in m_controls so that CollectValues can read it back.
    const SettingDescriptor& setting = DescriptorOf(id);
    auto* box = new QCheckBox(SheetLabel(setting.id));
    box->setObjectName(QLatin1String(setting.name));
    box->setChecked(m_settings.IsOn(id));
    m_controls.append({ id, box });
    return box;
}

SettingChoiceBox* OptionsPage::AddChoice(SettingId id, bool sorted)
{
    auto* box = new SettingChoiceBox(id, sorted);
    box->Fill();
    // If the stored number matches no item, nothing is selected and CollectValues records -1.
    box->Select(m_settings.Number(id));
    m_controls.append({ id, box });
    return box;
}

NameListEditor* OptionsPage::AddNameList(SettingId id)
{
    const SettingDescriptor& setting = DescriptorOf(id);
    auto* list = new NameListEditor(SheetLabel(setting.id));
    list->setObjectName(QLatin1String(setting.name));
    list->SetStandardButtons(NameListEditor::kNewButton | NameListEditor::kDeleteButton);
    list->SetNamesText(m_settings.Text(id));
    m_controls.append({ id, list });
    return list;
}

QComboBox* OptionsPage::AddTextChoice(SettingId id, const QList<QPair<QString, QString>>& texts)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(DescriptorOf(id).name));
    // The first text of each pair is stored as item data and is what the setting keeps; the second
    // is what the box shows.
    for (const auto& [text, words] : texts)
        box->addItem(words, text);
    // A stored text found in no item gives -1 from findData, so the first item is selected.
    box->setCurrentIndex(std::max(0, box->findData(m_settings.Text(id))));
    m_controls.append({ id, box });
    return box;
}

void OptionsPage::CollectValues(OptionsValues& values) const
{
    // The casts are tried in this order so that the plain QComboBox case catches only controls not
    // matched before it.
    for (const auto& [id, control] : m_controls) {
        if (const auto* box = qobject_cast<const QCheckBox*>(control))
            values.Set(id, box->isChecked() ? 1 : 0);
        else if (const auto* choice = qobject_cast<const SettingChoiceBox*>(control))
            values.Set(id, choice->SelectedValue());
        else if (const auto* list = qobject_cast<const NameListEditor*>(control))
            values.Set(id, list->NamesText());
        else if (const auto* texts = qobject_cast<const QComboBox*>(control))
            values.Set(id, texts->currentData().toString());
    }
}

void OptionsPage::ShowMessage(QMessageBox::Icon icon, const QString& text)
{
    // Uses the function given to the sheet if one was set, otherwise the desktop's message box.
    if (m_message)
        m_message(this, icon, text);
    else
        ShowOptionsMessageBox(this, icon, text);
}

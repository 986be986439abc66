// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optionscommand.h"

#include "settings/cxsettings.h"

#include <QCoreApplication>

namespace {

// The snapshot is indexed by int(id), which relies on the descriptors being listed in SettingId
// order; value() gives an empty string past the end, so such an entry compares as unchanged.
bool Changed(const OptionsSnapshot& before, const OptionsSnapshot& after, SettingId id)
{
    return before.values.value(int(id)) != after.values.value(int(id));
}

} // namespace

OptionsSnapshot TakeOptionsSnapshot(const CXSettings& settings)
{
    OptionsSnapshot snapshot;
    for (const SettingDescriptor& setting : SettingDescriptors()) {
        // Texts are lower-cased and trimmed so that a change only in case or surrounding spaces
        // counts as no change; numbers are compared as decimal strings.
        snapshot.values << (setting.kind == SettingKind::Text ? settings.Text(setting.id).toLower().trimmed()
                                                              : QString::number(settings.Number(setting.id)));
    }
    return snapshot;
}

bool RescanNeeded(const OptionsSnapshot& before, const OptionsSnapshot& after)
{
    // Returns at the first setting marked changesScan whose value differs.
    for (const SettingDescriptor& setting : SettingDescriptors()) {
        if (setting.changesScan && Changed(before, after, setting.id))
            return true;
    }
    return false;
}

OptionsFollowUp FinishOptionsCommand(CXSettings& settings, const OptionsSnapshot& before,
    const std::optional<OptionsValues>& values, bool historyCleared, const QString& sourceFolder,
    bool listHasRows)
{
    OptionsFollowUp followUp;
    followUp.refillSourceFolders = historyCleared;
    // After Cancel nothing is applied or saved, but the cleared history still gets the source
    // folder back, and refillSourceFolders stays set.
    if (!values) {
        if (historyCleared)
            settings.AddToHistory(sourceFolder);
        return followUp;
    }

    // Order matters: apply, reset the history, save, then re-parse the name lists, and only then
    // take the new snapshot so that it reflects the stored values.
    values->ApplyTo(settings);
    if (historyCleared) {
        settings.ResetHistory();
        settings.AddToHistory(sourceFolder);
    }
    settings.Save();
    settings.ParseNameLists();

    const OptionsSnapshot after = TakeOptionsSnapshot(settings);
    followUp.applied = true;
    followUp.autoSizeNameColumn = settings.AutoSizeArchiveNameColumn();
    followUp.retitleNameColumn = Changed(before, after, SettingId::DisplayArchiveNameAs);
    followUp.rescanNeeded = RescanNeeded(before, after);
    // The column rewrites are skipped when a rescan is coming, since the rescan rebuilds the rows
    // anyway.
    followUp.rewriteExtractToColumn = Changed(before, after, SettingId::ExtractTo) && !followUp.rescanNeeded;
    followUp.rewriteNameColumn = followUp.retitleNameColumn && !followUp.rescanNeeded;
    // With an empty list there is nothing to rescan, so no question is asked.
    followUp.askRescan = followUp.rescanNeeded && listHasRows;
    return followUp;
}

QString RescanQuestion(const QString& sourceFolder)
{
    return QCoreApplication::translate("OptionsCommand",
        "Pictrove needs to rescan the source folder:\n'%1' to accurately reflect your current "
        "settings.\n\nClick OK to continue or Cancel to clear the list.")
        .arg(sourceFolder);
}

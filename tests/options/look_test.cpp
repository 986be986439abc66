// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optionsdialog.h"
#include "settings/cxsettings.h"

#include "fixtures/settingspaths.h"

#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Renders every page of the options sheet into PICTROVE_SNAPSHOT_DIR, for a
// person to look at. Skipped without it.
TEST(Look, SnapshotsOfTheOptionsSheet)
{
    const QString folder = qEnvironmentVariable("PICTROVE_SNAPSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set PICTROVE_SNAPSHOT_DIR to render snapshots";
    QDir().mkpath(folder);

    QTemporaryDir home;
    CXSettings settings(SettingsPathsBelow(home), CXSettings::Access::ReadOnly);
    settings.SetEnableForceExtract2Folder(true);

    OptionsDialog sheet(settings);
    sheet.show();
    for (int page = 0; page < OptionsDialog::kPageCount; ++page) {
        sheet.SetActivePage(page);
        sheet.grab().save(folder + QStringLiteral("/options-%1.png").arg(page));
    }
}

} // namespace

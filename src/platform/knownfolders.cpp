// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/knownfolders.h"

#include "util/appinfo.h"

#include <QStandardPaths>

namespace {

QString GenericDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace

QString PicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString DataFolder()
{
    // AppDataLocation would depend on the names set on the application object
    // (and be empty without one); the path is built from its parts instead.
    return GenericDataFolder() + u'/' + kAppMakerName + u'/' + kAppDisplayName;
}

QString DataTempFolder()
{
    return DataFolder() + QStringLiteral("/Temp");
}

QString OldVersionFolder()
{
    return GenericDataFolder() + QStringLiteral("/PTV");
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/archivetype.h"

#include "util/paths.h"

// Maps the extension PathExtensionLower returns to an archive type; any extension other than
// ".zip" or ".rar", including an empty one, gives kArchiveOther.
ArchiveType ClassifyArchive(const QString& path)
{
    const QString extension = PathExtensionLower(path);
    if (extension == QLatin1String(".zip"))
        return kArchiveZip;
    if (extension == QLatin1String(".rar"))
        return kArchiveRar;
    return kArchiveOther;
}

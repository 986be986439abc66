// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archivetype.h"

#include "util/paths.h"

namespace {

struct TypeExtension
{
    ArchiveType type;
    const char* extension;
};

// The table order is also the order ArchiveExtensions lists them in, so one new row is enough for
// a type to reach both functions.
constexpr TypeExtension kExtensions[] = {
    { kArchiveZip, ".zip" },
    { kArchiveRar, ".rar" },
};

} // namespace

ArchiveType ClassifyArchive(const QString& path)
{
    const QString extension = PathExtensionLower(path);
    for (const TypeExtension& known : kExtensions) {
        // The match is exact against the extension from PathExtensionLower, so "x.zip.txt" yields
        // ".txt" and gives kArchiveOther.
        if (extension == QLatin1String(known.extension))
            return known.type;
    }
    return kArchiveOther;
}

QString ArchiveExtensions()
{
    QString list;
    // Every extension, the last one too, is followed by ";".
    for (const TypeExtension& known : kExtensions)
        list += QLatin1String(known.extension) + QLatin1Char(';');
    return list;
}

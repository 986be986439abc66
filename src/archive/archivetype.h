// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The kind of an archive, decided from its file's extension alone.
enum ArchiveType : int
{
    kArchiveOther = -1,
    kArchiveZip = 0,
    kArchiveRar = 1,
};

// kArchiveZip for exactly ".zip", kArchiveRar for exactly ".rar" (any case),
// kArchiveOther for everything else, such as "x.r" or "x.zip.txt".
ArchiveType ClassifyArchive(const QString& path);

// The extensions of every archive type as an extension list: ".zip;.rar;".
QString ArchiveExtensions();

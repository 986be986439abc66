// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"

#include <memory>

// The RAR backend: RAR 4 and RAR 5 through libarchive (rarhandle.h). Its
// error codes are the result numbers of rarresult.h, with their texts. A
// multi-volume set is read through its first volume; a later volume fails to
// open on its own. No password is ever given: encrypted entries fail to read.
namespace RARUtilities {

extern const ArchiveConventions kRarConventions;

// The names are those libarchive gives: a name encoding is not applied here.
std::unique_ptr<ArchiveReader> OpenRarReader(
    const QString& path, ArchiveError& error, const QString& nameEncoding);

// The file's place in a multi-volume set (rarvolumes.h).
VolumeSet RarVolumeSetOf(const QString& path);

// The error of a result number of rarresult.h.
ArchiveError RarError(int result);

} // namespace RARUtilities

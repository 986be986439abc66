// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"

#include <memory>

// The backend for single-volume RAR 1.5 to 4 archives, solid or not: the
// entries and their facts (names, attributes, times, CRC-32) come from the
// block walk of archive/rar, the data from libunarr, which checks each
// entry's CRC-32. Multi-volume sets and RAR 5 stay with libarchive
// (archive/rar). Errors are the result numbers of archive/rar/rarresult.h.
namespace UnarrUtilities {

// A RAR 4 archive that is not a volume of a set.
bool IsSingleRar4(const QString& path);

std::unique_ptr<ArchiveReader> OpenUnarrRarReader(
    const QString& path, ArchiveError& error, const QString& nameEncoding);

} // namespace UnarrUtilities

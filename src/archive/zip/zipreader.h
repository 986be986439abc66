// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"

#include <memory>

// The ZIP backend, over libzip. Its errors are cause codes (causecodes.h);
// encrypted entries and methods libzip cannot decompress fail to read.
namespace ZipUtilities {

extern const ArchiveConventions kZipConventions;

// Opens the archive and reads its central directory; Zip64 archives and
// archives over 4 GiB open like any other. Nothing on failure, with the cause
// code (and no text) in error. nameEncoding reads the names stored without the
// UTF-8 flag (empty: detected from their bytes).
std::unique_ptr<ArchiveReader> OpenZipReader(
    const QString& path, ArchiveError& error, const QString& nameEncoding);

} // namespace ZipUtilities

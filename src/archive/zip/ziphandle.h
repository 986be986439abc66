// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/uniquefd.h"

#include <QString>

#include <memory>

#include <zip.h>

namespace ZipUtilities {

struct ZipDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// An archive opened read-only. It is released with zip_discard, which never
// writes: the archive file is never changed.
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

// Opens the archive read-only and reads its central directory. On failure
// returns an empty handle and sets causeCode (see ziperrors.h).
ZipHandle OpenZipReadOnly(const QString& path, int& causeCode);

// The same, also giving a second descriptor of the file libzip reads (for
// the entries libunarr reads).
ZipHandle OpenZipReadOnly(const QString& path, int& causeCode, UniqueFd& file);

} // namespace ZipUtilities

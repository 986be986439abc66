// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <zip.h>

// libzip's failures as cause codes (causecodes.h).
namespace ZipUtilities {

// The cause code of a libzip error (ZIP_ER_*) and the system or zlib error
// libzip gives with it (0 when none). ZIP_ER_OK gives 0.
int CauseCodeFromZipError(int zipError, int systemError);
int CauseCodeFromZipError(const zip_error_t* error);

} // namespace ZipUtilities

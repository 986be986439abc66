// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <zip.h>

// Cause codes of ZIP failures, as the unpack results record and print them:
// 1-30 are errno numbers, 201-224 the archive reader's own causes, 500-507
// failures of the zlib inflater.
namespace ZipUtilities {

// The text of a cause code; "Unspecified error" for a code without one.
QString GetErrorText(int code);

// The cause code of a libzip error (ZIP_ER_*) and the system or zlib error
// libzip gives with it (0 when none). ZIP_ER_OK gives 0.
int CauseCodeFromZipError(int zipError, int systemError);
int CauseCodeFromZipError(const zip_error_t* error);

} // namespace ZipUtilities

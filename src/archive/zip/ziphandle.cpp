// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/ziphandle.h"

#include "archive/zip/ziperrors.h"
#include "platform/fileidentity.h"

#include <cerrno>
#include <cstdio>

namespace ZipUtilities {

ZipHandle OpenZipReadOnly(const QString& path, int& causeCode)
{
    // The file is opened here, so that only a regular file is ever read and
    // a failed open keeps its errno.
    UniqueFd fd = OpenRegularFile(path);
    FILE* file = fd.IsValid() ? ::fdopen(fd.Get(), "rb") : nullptr;
    if (!file) {
        causeCode = CauseCodeFromZipError(ZIP_ER_OPEN, errno);
        return ZipHandle();
    }
    fd.Release();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        else
            std::fclose(file);
        causeCode = CauseCodeFromZipError(&error);
        zip_error_fini(&error);
        return ZipHandle();
    }
    zip_error_fini(&error);
    return ZipHandle(archive);
}

} // namespace ZipUtilities

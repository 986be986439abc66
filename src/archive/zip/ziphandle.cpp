// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/ziphandle.h"

#include "archive/zip/ziperrors.h"
#include "platform/fileidentity.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace ZipUtilities {

// For callers that read no entries through libunarr; the second descriptor closes on return.
ZipHandle OpenZipReadOnly(const QString& path, int& causeCode)
{
    UniqueFd unused;
    return OpenZipReadOnly(path, causeCode, unused);
}

ZipHandle OpenZipReadOnly(const QString& path, int& causeCode, UniqueFd& file)
{
    // The file is opened here, so that only a regular file is ever read and
    // a failed open keeps its errno.
    UniqueFd fd = OpenRegularFile(path);
    // The duplicate, close-on-exec, is what libunarr later reads; if it cannot be made, no stream
    // is opened and errno tells why.
    UniqueFd second(fd.IsValid() ? ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0) : -1);
    FILE* stream = second.IsValid() ? ::fdopen(fd.Get(), "rb") : nullptr;
    if (!stream) {
        // errno is that of whichever of the open, the duplicate or fdopen failed.
        causeCode = CauseCodeFromZipError(ZIP_ER_OPEN, errno);
        return ZipHandle();
    }
    // The stream now owns the descriptor, so UniqueFd must not close it too.
    fd.Release();
    file = std::move(second);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // Once the source exists, freeing it closes the stream; before that the stream is closed
        // directly.
        if (source)
            zip_source_free(source);
        else
            std::fclose(stream);
        causeCode = CauseCodeFromZipError(&error);
        zip_error_fini(&error);
        return ZipHandle();
    }
    zip_error_fini(&error);
    return ZipHandle(archive);
}

} // namespace ZipUtilities

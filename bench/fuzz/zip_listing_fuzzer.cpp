// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the ZIP listings as an archive file.
// fuzz-sources: src/archive/entrylist.cpp src/archive/entryfilters.cpp src/archive/archivelisting.cpp
// fuzz-sources: src/archive/causecodes.cpp src/archive/zip/zipentry.cpp src/archive/zip/ziperrors.cpp
// fuzz-sources: src/archive/zip/ziphandle.cpp src/archive/zip/zipreader.cpp src/platform/fileidentity.cpp
// fuzz-sources: src/util/logicalorder.cpp src/util/paths.cpp
// fuzz-packages: Qt6Core libzip
// fuzz-seeds: zip

#include "archive/archivelisting.h"
#include "archive/causecodes.h"
#include "archive/zip/zipentry.h"
#include "archive/zip/ziphandle.h"
#include "archive/zip/zipreader.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input lives in an in-memory file that the listings open by its path.
QString InputPath(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("zip_listing_fuzzer", 0);
    if (fd < 0)
        abort();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        abort();
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = InputPath(data, size);
    const QString typeList = QStringLiteral(".jpg;.png;.txt;");

    ArchiveError error;
    if (auto reader = ZipUtilities::OpenZipReader(path, error, QString()))
        ListArchiveContents(*reader, ZipUtilities::kZipConventions, typeList);
    if (auto reader = ZipUtilities::OpenZipReader(path, error, QString())) {
        EntryList items;
        ListPhotoEntries(*reader, typeList, items);
    }

    // Every entry's record and times, whatever its name.
    int cause = 0;
    const ZipUtilities::ZipHandle archive = ZipUtilities::OpenZipReadOnly(path, cause);
    if (archive) {
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            ZipUtilities::ZipEntryInfo info;
            qint64 created = 0;
            qint64 modified = 0;
            if (ZipUtilities::ReadZipEntry(archive.get(), zip_uint64_t(i), info))
                ZipUtilities::ReadZipEntryTimes(archive.get(), zip_uint64_t(i), created, modified);
        }
    }
    CauseText(cause);
    return 0;
}

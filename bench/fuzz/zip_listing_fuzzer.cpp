// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the ZIP listings as an archive file.
// fuzz-sources: src/archive/cxzipitem.cpp src/archive/entryfilters.cpp src/archive/zipentry.cpp
// fuzz-sources: src/archive/ziperrors.cpp src/archive/ziphandle.cpp src/archive/ziputilities.cpp
// fuzz-sources: src/util/logicalorder.cpp src/util/paths.cpp
// fuzz-packages: Qt6Core libzip
// fuzz-seeds: zip

#include "archive/zipentry.h"
#include "archive/ziphandle.h"
#include "archive/ziputilities.h"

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

    int errorCode = 0;
    ZipUtilities::TestArchive(path, errorCode);

    CXZipItemList items;
    QStringList folders;
    quint64 unpacked = 0;
    quint64 packed = 0;
    ZipUtilities::GetArchiveContents(path, typeList, items, folders, unpacked, packed);
    ZipUtilities::GetArchiveItems(path, typeList, items, true);
    ZipUtilities::ReadItemSizes(path, items);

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
    ZipUtilities::GetErrorText(cause);
    return 0;
}

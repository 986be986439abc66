// SPDX-License-Identifier: GPL-3.0-or-later
// fuzz-sources: src/archive/rar/rarreader.cpp src/archive/rar/rarhandle.cpp src/archive/rar/rarblocks.cpp
// fuzz-sources: src/archive/rar/rarresult.cpp src/archive/rar/rarvolumes.cpp src/archive/entryfilters.cpp
// fuzz-sources: src/archive/entrylist.cpp src/archive/archivelisting.cpp src/platform/fileidentity.cpp
// fuzz-sources: src/util/logicalorder.cpp src/util/paths.cpp
// fuzz-packages: Qt6Core libarchive
// fuzz-seeds: rar4 rar5
// fuzz-findings: tests/archive/rar/fuzzfindings

// Feeds one input as a RAR file to the listings, the test and the data reads.
// libarchive needs a file name (volume sets are opened by name), so each input
// is written to a file in a private folder first.

#include "archive/archivelisting.h"
#include "archive/rar/rarhandle.h"
#include "archive/rar/rarreader.h"
#include "archive/rar/rarresult.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype kReadCap = 4 * 1024 * 1024;

void ReadEveryEntry(const QString& path)
{
    int result = kRarSuccess;
    auto handle = RarHandle::Open(path, result);
    if (!handle)
        return;
    RarHeader header;
    for (int n = 0; n < 10000 && handle->ReadHeader(header) == kRarSuccess; ++n) {
        qsizetype total = 0;
        handle->ReadData([&](const char*, qsizetype size) {
            total += size;
            return total < kReadCap;
        });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.rar"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ArchiveError error;
    if (auto reader = RARUtilities::OpenRarReader(path, error, QString()))
        ListArchiveContents(*reader, RARUtilities::kRarConventions, QStringLiteral(".jpg;.png;.txt;.bin;"));
    if (auto reader = RARUtilities::OpenRarReader(path, error, QString())) {
        EntryList items;
        ListPhotoEntries(*reader, QStringLiteral(".jpg;"), items);
    }
    ReadEveryEntry(path);
    return 0;
}

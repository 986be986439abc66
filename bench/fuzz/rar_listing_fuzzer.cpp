// SPDX-License-Identifier: GPL-3.0-or-later
// fuzz-sources: src/archive/rarutilities.cpp src/archive/rarhandle.cpp src/archive/rarblocks.cpp
// fuzz-sources: src/archive/rarresult.cpp src/archive/rarvolumes.cpp src/archive/entryfilters.cpp
// fuzz-sources: src/util/logicalorder.cpp src/util/paths.cpp
// fuzz-packages: Qt6Core libarchive
// fuzz-seeds: rar4 rar5
// fuzz-findings: tests/rar/fuzzfindings

// Feeds one input as a RAR file to the listings, the test and the data reads.
// libarchive needs a file name (volume sets are opened by name), so each input
// is written to a file in a private folder first.

#include "archive/rarhandle.h"
#include "archive/rarresult.h"
#include "archive/rarutilities.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype kReadCap = 4 * 1024 * 1024;

void ReadEveryEntry(const QString& path)
{
    int result = kRarSuccess;
    auto handle = RarHandle::Open(path, RarOpenMode::Extract, result);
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
    int code = 0;
    RARUtilities::TestArchive(path, code);
    CXRARItemList items;
    QStringList folders;
    quint64 unpacked = 0;
    quint64 packed = 0;
    RARUtilities::GetArchiveContents(
        path, QStringLiteral(".jpg;.png;.txt;.bin;"), items, folders, unpacked, packed);
    RARUtilities::GetArchiveItems(path, QStringLiteral(".jpg;"), items);
    ReadEveryEntry(path);
    return 0;
}

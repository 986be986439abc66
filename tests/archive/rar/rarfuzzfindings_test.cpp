// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarhandle.h"
#include "archive/rar/rarresult.h"
#include "fixtures/archivelistings.h"

#include <QDir>

#include <gtest/gtest.h>

// Inputs the RAR listing fuzzer found; the fuzz script replays them too, under
// the address and undefined-behaviour sanitizers.

namespace {

QString Finding(const char* name)
{
    return QDir(QStringLiteral(PICTROVE_SOURCE_DIR "/tests/archive/rar/fuzzfindings")).filePath(name);
}

// A RAR 5 entry asking for a window of almost 2^64 bytes: libarchive's
// allocation fails, and the entry's data fails to read; nothing else breaks.
TEST(RarFuzzFindings, HugeWindowFailsThatEntryOnly)
{
    const QString path = Finding("rar5_huge_window.rar");
    int code = -1;
    EXPECT_TRUE(TestArchive(path, code, &RarBackend()));
    int result = -1;
    auto handle = RarHandle::Open(path, result);
    ASSERT_TRUE(handle);
    RarHeader header;
    ASSERT_EQ(handle->ReadHeader(header), kRarSuccess);
    EXPECT_EQ(header.name, "test.bin");
    EXPECT_NE(handle->ReadData([](const char*, qsizetype) { return true; }), kRarSuccess);
}

// Continuation blocks whose packed sizes add up past 2^63: the sum stops at the
// largest size instead of overflowing. The archive is solid, so it does not open.
TEST(RarFuzzFindings, PackedSizesDoNotOverflow)
{
    int code = -1;
    EXPECT_FALSE(TestArchive(Finding("rar4_packed_size_overflow.rar"), code, &RarBackend()));
    EXPECT_EQ(code, kRarSolidUnsupported);
}

} // namespace

#include "archive/rarhandle.h"
#include "archive/rarresult.h"
#include "archive/rarutilities.h"

#include <QDir>

#include <gtest/gtest.h>

// Inputs the RAR listing fuzzer found; the fuzz script replays them too, under
// the address and undefined-behaviour sanitizers.

namespace {

QString Finding(const char* name)
{
    return QDir(QStringLiteral(PICTROVE_SOURCE_DIR "/tests/rar/fuzzfindings")).filePath(name);
}

// A RAR 5 entry asking for a window of almost 2^64 bytes: libarchive's
// allocation fails, and the entry's data fails to read; nothing else breaks.
TEST(RarFuzzFindings, HugeWindowFailsThatEntryOnly)
{
    const QString path = Finding("rar5_huge_window.rar");
    int code = -1;
    EXPECT_TRUE(RARUtilities::TestArchive(path, code));
    int result = -1;
    auto handle = RarHandle::Open(path, RarOpenMode::Extract, result);
    ASSERT_TRUE(handle);
    RarHeader header;
    ASSERT_EQ(handle->ReadHeader(header), kRarSuccess);
    EXPECT_EQ(header.name, "test.bin");
    EXPECT_NE(handle->ReadData([](const char*, qsizetype) { return true; }), kRarSuccess);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/ziperrors.h"
#include "archive/zip/ziphandle.h"
#include "archive/zip/zipreader.h"
#include "fixtures/rawzip.h"
#include "fixtures/testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>

#include <libdeflate.h>

using namespace ZipUtilities;

namespace {

struct ReadOutcome
{
    bool ok = true;
    int causeCode = 0;
    QByteArray data;
};

// libzip's own streaming read of entry 0: the reader must give the same.
ReadOutcome ReadWithLibzip(const QString& path)
{
    ReadOutcome outcome;
    int causeCode = 0;
    const ZipHandle archive = OpenZipReadOnly(path, causeCode);
    if (!archive)
        return { false, causeCode, {} };
    zip_file_t* file = zip_fopen_index(archive.get(), 0, 0);
    if (!file)
        return { false, CauseCodeFromZipError(zip_get_error(archive.get())), {} };
    char buffer[4096];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            outcome = { false, CauseCodeFromZipError(zip_file_get_error(file)), outcome.data };
            break;
        }
        if (n == 0)
            break;
        outcome.data.append(buffer, qsizetype(n));
    }
    zip_fclose(file);
    return outcome;
}

ReadOutcome ReadWithReader(const QString& path)
{
    ArchiveError error;
    const std::unique_ptr<ArchiveReader> reader = OpenZipReader(path, error, QString());
    if (!reader)
        return { false, error.code, {} };
    ArchiveEntry entry;
    if (!reader->NextEntry(entry))
        return { false, -1, {} };
    ReadOutcome outcome;
    const EntryReadResult result = reader->ReadData([&](const char* data, qsizetype size) {
        outcome.data.append(data, size);
        return true;
    });
    outcome.ok = result.ok;
    outcome.causeCode = result.causeCode;
    return outcome;
}

QByteArray Deflated(const QByteArray& data)
{
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    QByteArray packed(qsizetype(libdeflate_deflate_compress_bound(compressor, size_t(data.size()))), '\0');
    packed.resize(qsizetype(libdeflate_deflate_compress(
        compressor, data.constData(), size_t(data.size()), packed.data(), packed.size())));
    libdeflate_free_compressor(compressor);
    return packed;
}

QByteArray PhotoLikeBytes(qsizetype size)
{
    QByteArray data(size, '\0');
    quint32 state = 20;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Half noise, half repeats: deflate finds something to do.
        data[i] = (i / 512) % 2 ? char(state >> 24) : char(i % 7);
    }
    return data;
}

struct ReadCase
{
    const char* label;
    quint16 method;
    qsizetype size;
    qint64 sizeChange; // added to the declared size
    quint32 crcChange; // XORed into the stored CRC-32
    bool damageData; // bytes in the middle of the stored data changed
};

} // namespace

// Small entries are read whole and inflated apart from libzip; whatever the
// damage, the data handed on and the failure reported must be libzip's own.
TEST(ZipReading, EveryEntryReadsAsLibzipStreamsIt)
{
    const ReadCase cases[] = {
        { "stored", 0, 100000, 0, 0, false },
        { "deflated", 8, 100000, 0, 0, false },
        { "deflated, one byte", 8, 1, 0, 0, false },
        { "deflated, over the whole-read limit", 8, 17 * 1024 * 1024, 0, 0, false },
        { "stored, wrong CRC", 0, 100000, 0, 1, false },
        { "deflated, wrong CRC", 8, 100000, 0, 0x80000000u, false },
        { "deflated, damaged data", 8, 100000, 0, 0, true },
        { "stored, damaged data", 0, 100000, 0, 0, true },
        { "deflated, declared smaller", 8, 100000, -10, 0, false },
        { "deflated, declared larger", 8, 100000, 10, 0, false },
        { "stored, declared larger", 0, 100000, 10, 0, false },
        { "deflated, declared empty", 8, 100000, -100000, 0, false },
    };
    const QString folder = TestHomeFolder() + QStringLiteral("/zipreading");
    QDir().mkpath(folder);
    for (const ReadCase& c : cases) {
        const QByteArray plain = PhotoLikeBytes(c.size);
        RawZipEntry entry;
        entry.name = "photo.jpg";
        entry.method = c.method;
        entry.data = c.method == 8 ? Deflated(plain) : plain;
        if (c.damageData)
            for (qsizetype i = entry.data.size() / 2; i < entry.data.size() / 2 + 16; ++i)
                entry.data[i] = char(entry.data[i] ^ 0x5A);
        entry.crc = libdeflate_crc32(0, plain.constData(), size_t(plain.size())) ^ c.crcChange;
        entry.declaredSize = plain.size() + c.sizeChange;
        RawZip zip;
        zip.Add(entry);
        const QString path = folder + QStringLiteral("/case.zip");
        ASSERT_TRUE(zip.Write(path, false)) << c.label;

        const ReadOutcome expected = ReadWithLibzip(path);
        const ReadOutcome read = ReadWithReader(path);
        EXPECT_EQ(read.ok, expected.ok) << c.label;
        EXPECT_EQ(read.causeCode, expected.causeCode) << c.label;
        EXPECT_TRUE(read.data == expected.data)
            << c.label << ": " << read.data.size() << " bytes, libzip " << expected.data.size();
        if (c.sizeChange == 0 && c.crcChange == 0 && !c.damageData) {
            EXPECT_TRUE(read.ok) << c.label;
            EXPECT_TRUE(read.data == plain) << c.label;
        }
    }
    QDir(folder).removeRecursively();
}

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

// Checks that the zip reader hands on exactly what libzip's own streaming read gives. The entries
// are stored or deflated, and either whole or damaged, given wrong sizes or given a wrong CRC-32.
// Each entry is built with RawZip from deterministic photo-like bytes, deflated with libdeflate
// where needed, then read once through libzip and once through the reader, each read captured in a
// ReadOutcome of success, cause code and bytes. The first test reads one-entry archives through
// NextEntry and ReadData. The second puts every case into one archive and reads by index after
// ExpectReads announces a walk: some walks leave entries out, repeat them, read them unannounced
// or announce again half way.
struct ReadOutcome
{
    bool ok = true;
    // 0 on success. On failure the reader's cause must equal libzip's.
    int causeCode = 0;
    QByteArray data;
};

// libzip's own streaming read of an entry: the reader must give the same.
ReadOutcome ReadWithLibzip(const QString& path, zip_uint64_t index = 0)
{
    ReadOutcome outcome;
    int causeCode = 0;
    const ZipHandle archive = OpenZipReadOnly(path, causeCode);
    if (!archive)
        return { false, causeCode, {} };
    zip_file_t* file = zip_fopen_index(archive.get(), index, 0);
    if (!file)
        return { false, CauseCodeFromZipError(zip_get_error(archive.get())), {} };
    char buffer[4096];
    for (;;) {
        // Reads 4096 bytes at a time until zip_fread returns 0. A negative return ends the loop
        // with a failure.
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            // A failed read keeps the bytes gathered before it, so a damaged entry is compared
            // both on its cause and on how far its data got.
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
    // Each case archive holds one entry. -1 marks a first entry that could not be reached.
    if (!reader->NextEntry(entry))
        return { false, -1, {} };
    ReadOutcome outcome;
    // The sink appends every chunk and returns true each time, so the whole entry is gathered
    // unless the reader itself stops.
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
    // Level 6. libdeflate_deflate_compress writes raw DEFLATE with no zlib wrapper, which is the
    // form zip method 8 stores.
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    // The buffer is sized to the compression bound so the compress call cannot run out of room. It
    // is then shrunk to the bytes actually written.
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
        // The fixed seed and linear congruential step advance on every byte, even in the repeating
        // blocks. Byte i is therefore the same for every size, so the test can rebuild the plain
        // data that CaseEntry used, and the one-byte entry is just a 0.
        state = state * 1103515245u + 12345u;
        // Half noise, half repeats: deflate finds something to do.
        data[i] = (i / 512) % 2 ? char(state >> 24) : char(i % 7);
    }
    return data;
}

ReadOutcome ReadAt(ArchiveReader& reader, qint64 index)
{
    ReadOutcome outcome;
    const EntryReadResult result = reader.ReadDataAt(index, [&](const char* data, qsizetype size) {
        outcome.data.append(data, size);
        return true;
    });
    outcome.ok = result.ok;
    outcome.causeCode = result.causeCode;
    return outcome;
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

// Method 0 is stored and 8 deflated. sizeChange -100000 declares an entry empty, and the two CRC
// changes flip the lowest and the highest bit.
const ReadCase kReadCases[] = {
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

RawZipEntry CaseEntry(const ReadCase& c, const QByteArray& name)
{
    const QByteArray plain = PhotoLikeBytes(c.size);
    RawZipEntry entry;
    entry.name = name;
    entry.method = c.method;
    entry.data = c.method == 8 ? Deflated(plain) : plain;
    // XORs 0x5A into 16 bytes from the middle of the data as stored, compressed or not. For a
    // stored 100000-byte entry that is bytes 50000 to 50015.
    if (c.damageData)
        for (qsizetype i = entry.data.size() / 2; i < entry.data.size() / 2 + 16; ++i)
            entry.data[i] = char(entry.data[i] ^ 0x5A);
    // The CRC is taken over the plain bytes, so damaged data no longer matches it, while crcChange
    // spoils it directly.
    entry.crc = libdeflate_crc32(0, plain.constData(), size_t(plain.size())) ^ c.crcChange;
    // For example, 100000 - 10 declares 99990 bytes.
    entry.declaredSize = plain.size() + c.sizeChange;
    return entry;
}

} // namespace

// Small entries are read whole and inflated apart from libzip; whatever the
// damage, the data handed on and the failure reported must be libzip's own.
TEST(ZipReading, EveryEntryReadsAsLibzipStreamsIt)
{
    const QString folder = TestHomeFolder() + QStringLiteral("/zipreading");
    QDir().mkpath(folder);
    for (const ReadCase& c : kReadCases) {
        const QByteArray plain = PhotoLikeBytes(c.size);
        const RawZipEntry entry = CaseEntry(c, "photo.jpg");
        RawZip zip;
        zip.Add(entry);
        // Every case writes to the same case.zip, overwriting the previous one.
        const QString path = folder + QStringLiteral("/case.zip");
        ASSERT_TRUE(zip.Write(path, false)) << c.label;

        // libzip's read is the reference: the success flag, the cause and the bytes must all
        // agree, partial data on failure included.
        const ReadOutcome expected = ReadWithLibzip(path);
        const ReadOutcome read = ReadWithReader(path);
        EXPECT_EQ(read.ok, expected.ok) << c.label;
        EXPECT_EQ(read.causeCode, expected.causeCode) << c.label;
        EXPECT_TRUE(read.data == expected.data)
            << c.label << ": " << read.data.size() << " bytes, libzip " << expected.data.size();
        // Only untouched cases must also succeed and give back the generated bytes. For the
        // others, agreeing with libzip is all that is asked.
        if (c.sizeChange == 0 && c.crcChange == 0 && !c.damageData) {
            EXPECT_TRUE(read.ok) << c.label;
            EXPECT_TRUE(read.data == plain) << c.label;
        }
    }
    QDir(folder).removeRecursively();
}

// The entries a walk expects are read ahead on another thread; whatever the
// damage, the order they are asked in and the ones left out, each reads as
// libzip streams it.
TEST(ZipReading, EntriesReadAheadReadAsLibzipStreamsThem)
{
    const QString folder = TestHomeFolder() + QStringLiteral("/zipreadahead");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/all.zip");
    // Besides the cases, entries whose data together passes the bound of what
    // is read ahead, and one that passes it alone.
    std::vector<ReadCase> cases(std::begin(kReadCases), std::end(kReadCases));
    // Appended after the twelve table cases, so these four are entries 12 to 15 of sixteen.
    cases.push_back({ "deflated, 6 MB", 8, 6 * 1024 * 1024, 0, 0, false });
    cases.push_back({ "deflated, 6 MB, wrong CRC", 8, 6 * 1024 * 1024, 0, 4, false });
    cases.push_back({ "deflated, 9 MB", 8, 9 * 1024 * 1024, 0, 0, false });
    cases.push_back({ "stored, after them", 0, 1000, 0, 0, false });
    RawZip zip;
    std::vector<qint64> all;
    for (const ReadCase& c : cases) {
        // all.size() is read before the push, so the number in each name equals its entry index:
        // photo12.jpg is the first 6 MB entry.
        zip.Add(CaseEntry(c, QByteArray("photo") + QByteArray::number(qsizetype(all.size())) + ".jpg"));
        all.push_back(qint64(all.size()));
    }
    ASSERT_TRUE(zip.Write(path, false));
    std::vector<ReadOutcome> expected;
    // The reference for each index comes from a separate libzip open and read.
    for (qint64 index : all)
        expected.push_back(ReadWithLibzip(path, zip_uint64_t(index)));

    // Even indices only, so 13, the wrong-CRC 6 MB entry, and 15 are announced but never read.
    const std::vector<qint64> everyOther { 0, 2, 4, 6, 8, 10, 12, 14 };
    // Leaves out 6 to 9 and 14, with later entries asked before earlier ones.
    const std::vector<qint64> shuffled { 5, 0, 11, 1, 2, 13, 3, 10, 4, 15, 12 };
    std::vector<qint64> withoutFour = all;
    // Drops index 4, the stored wrong-CRC entry, from what is announced, while every index is
    // still read.
    withoutFour.erase(withoutFour.begin() + 4);
    struct Walk
    {
        const char* label;
        std::vector<qint64> expected; // what ExpectReads is told
        std::vector<qint64> asked; // what is read; -1: ExpectReads again with the rest
    };
    const Walk walks[] = {
        { "all, as expected", all, all },
        { "every other one left out", all, everyOther },
        { "asked out of order", all, shuffled },
        { "one asked that was not expected", withoutFour, all },
        { "nothing expected", {}, all },
        { "expected again half way, as after a reopen", all,
            { 0, 1, 2, -1, 3, 5, 7, 9, 11, 12, 13, 14, 15 } },
        { "the same entry twice", all, { 1, 1, 2, 2 } },
    };
    for (const Walk& walk : walks) {
        ArchiveError error;
        const std::unique_ptr<ArchiveReader> reader = OpenZipReader(path, error, QString());
        ASSERT_TRUE(reader) << walk.label;
        reader->ExpectReads(walk.expected);
        for (size_t step = 0; step < walk.asked.size(); ++step) {
            const qint64 index = walk.asked[step];
            // At -1 the rest of the walk is announced: in the reopen walk the marker is at step 3,
            // so ExpectReads gets 3, 5, 7, 9 and 11 to 15.
            if (index < 0) {
                reader->ExpectReads(
                    std::vector<qint64>(walk.asked.begin() + qsizetype(step) + 1, walk.asked.end()));
                continue;
            }
            const ReadOutcome read = ReadAt(*reader, index);
            // The reference is looked up by entry index, so repeated and out-of-order reads
            // compare against the same libzip result.
            const ReadOutcome& want = expected[size_t(index)];
            const char* label = cases[size_t(index)].label;
            EXPECT_EQ(read.ok, want.ok) << walk.label << ", " << label;
            EXPECT_EQ(read.causeCode, want.causeCode) << walk.label << ", " << label;
            EXPECT_TRUE(read.data == want.data) << walk.label << ", " << label << ": " << read.data.size()
                                                << " bytes, libzip " << want.data.size();
        }
        // Closed with entries still read ahead: nothing is left running.
        reader->Close();
        // After Close any read must fail, here of index 0.
        EXPECT_FALSE(ReadAt(*reader, 0).ok) << walk.label;
    }
    QDir(folder).removeRecursively();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarhandle.h"
#include "archive/rar/rarresult.h"
#include "rartestfolder.h"

#include <QFile>

#include <cerrno>

namespace {

using RarHandleTest = RarTest;

// One header's fields as ListAll copies them, so a test can check a whole archive after the handle
// in ListAll is gone.
struct Listed
{
    QString name;
    qint64 packed;
    qint64 size;
    qint64 modified;
    bool directory;
    bool hidden;
};

// Every header of an archive, or the open result when it does not open.
int ListAll(const QString& path, QList<Listed>& out, int* endResult = nullptr)
{
    // Open reports a failure through result; when it returns a null handle, that value is what
    // ListAll returns, and out is left untouched.
    int result = kRarSuccess;
    auto handle = RarHandle::Open(path, result);
    if (!handle)
        return result;
    RarHeader header;
    int read = kRarSuccess;
    // The loop stops at the first header result other than success; for a whole archive that is
    // kRarEndArchive, which the caller can get back through endResult.
    while ((read = handle->ReadHeader(header)) == kRarSuccess) {
        out.append({ header.name, header.packedSize, header.unpackedSize, header.modified, header.directory,
            header.hidden });
        // Skip moves past the current entry's data to the next header; a failed skip fails the
        // test but does not end the loop.
        EXPECT_EQ(handle->Skip(), kRarSuccess);
    }
    if (endResult)
        *endResult = read;
    // Once the archive has opened, ListAll returns success even if the header loop ended on an
    // error; the caller sees that only through endResult.
    return kRarSuccess;
}

// Writes five entries with the RAR 4 writer and checks that each field comes back through ListAll:
// the sizes, the time, the hidden and directory flags, a non-ASCII name and an entry from a Unix
// host.
TEST_F(RarHandleTest, ReadsWhatTheWriterWrites)
{
    Rar4Archive archive;
    Rar4Entry photo = File("Set/IMG_0001.JPG", QByteArray(3000, 'x'));
    photo.modified = LocalTime(2021, 7, 4, 13, 45, 30);
    Rar4Entry hidden = File("Set/Thumbs.db");
    // 0x22 has bit 0x2 set, and the header reports this entry as hidden, which listed[1] checks.
    hidden.attributes = 0x22;
    Rar4Entry folder = Folder("Set");
    Rar4Entry unicode = File(QString::fromUtf8("Fotos/Straße ☀.jpg"));
    Rar4Entry unix = File("unix.jpg");
    // An entry written for a Unix host: its hidden flag is expected to stay false, which listed[4]
    // checks.
    unix.hostOs = kRar4HostUnix;
    archive.entries = { photo, hidden, folder, unicode, unix };
    const QString path = Write("written.rar", archive);

    QList<Listed> listed;
    int end = 0;
    ASSERT_EQ(ListAll(path, listed, &end), kRarSuccess);
    EXPECT_EQ(end, kRarEndArchive);
    ASSERT_EQ(listed.size(), 5);
    EXPECT_EQ(listed[0].name, "Set/IMG_0001.JPG");
    EXPECT_EQ(listed[0].size, 3000);
    // The entry is stored, so 3000 bytes written give 3000 both as the size and as the packed
    // size.
    EXPECT_EQ(listed[0].packed, 3000);
    // The local DOS time comes back as the same instant, converted once.
    EXPECT_EQ(listed[0].modified, photo.modified);
    EXPECT_FALSE(listed[0].hidden);
    EXPECT_TRUE(listed[1].hidden);
    EXPECT_TRUE(listed[2].directory);
    EXPECT_EQ(listed[2].name, "Set");
    EXPECT_EQ(listed[3].name, QString::fromUtf8("Fotos/Straße ☀.jpg"));
    EXPECT_FALSE(listed[4].hidden);
}

// The data of the current entry, read as the extraction reads it.
int ReadInto(RarHandle& handle, QByteArray& data)
{
    // Clearing first keeps data empty after a failing read, which the tests check after reading a
    // directory and an encrypted entry.
    data.clear();
    // Each piece the callback gets is appended in order, and the callback returns true for every
    // piece.
    return handle.ReadData([&](const char* piece, qsizetype size) {
        data.append(piece, size);
        return true;
    });
}

// Reads the three entries in order: the directory fails with kRarCreateError and gives no bytes,
// the two files give back their exact data, and a fourth ReadHeader reports the end of the
// archive.
TEST_F(RarHandleTest, ReadsTheDeclaredBytes)
{
    Rar4Archive archive;
    archive.entries
        = { Folder("a"), File("a/one.jpg", "first photo"), File("two.jpg", QByteArray(200000, 'z')) };
    const QString path = Write("x.rar", archive);
    int result = -1;
    auto handle = RarHandle::Open(path, result);
    ASSERT_TRUE(handle);
    RarHeader header;
    QByteArray data;
    ASSERT_EQ(handle->ReadHeader(header), kRarSuccess);
    EXPECT_EQ(ReadInto(*handle, data), kRarCreateError); // directories are not files
    EXPECT_TRUE(data.isEmpty());
    ASSERT_EQ(handle->ReadHeader(header), kRarSuccess);
    ASSERT_EQ(ReadInto(*handle, data), kRarSuccess);
    EXPECT_EQ(data, "first photo");
    ASSERT_EQ(handle->ReadHeader(header), kRarSuccess);
    ASSERT_EQ(ReadInto(*handle, data), kRarSuccess);
    EXPECT_EQ(data, QByteArray(200000, 'z'));
    EXPECT_EQ(handle->ReadHeader(header), kRarEndArchive);
}

// An entry whose data is shorter or longer than its header says fails.
TEST_F(RarHandleTest, DataNotMatchingTheDeclaredSizeFails)
{
    // The stored data is ten bytes: 20 declares more than that and 5 declares fewer, and each case
    // must make the read fail.
    for (const qint64 declared : { qint64(20), qint64(5) }) {
        Rar4Archive archive;
        Rar4Entry entry = File("a.jpg", "0123456789");
        entry.declaredSize = declared;
        archive.entries = { entry, File("b.jpg") };
        const QString path = Write("sized.rar", archive);
        int result = -1;
        auto handle = RarHandle::Open(path, result);
        ASSERT_TRUE(handle);
        RarHeader header;
        QByteArray data;
        ASSERT_EQ(handle->ReadHeader(header), kRarSuccess);
        // The declared size is printed with the failure, so it is clear which of the two cases
        // broke.
        EXPECT_NE(ReadInto(*handle, data), kRarSuccess) << declared;
    }
}

// An encrypted entry still lists, with header.encrypted set, but reading its data gives
// kRarMissingPassword and no bytes; the plain entry after it still reads.
TEST_F(RarHandleTest, EncryptedEntriesListAndFailToRead)
{
    Rar4Archive archive;
    Rar4Entry secret = File("secret.jpg");
    secret.encrypted = true;
    archive.entries = { secret, File("open.jpg") };
    const QString path = Write("enc.rar", archive);
    int result = -1;
    auto handle = RarHandle::Open(path, result);
    ASSERT_TRUE(handle);
    RarHeader header;
    QByteArray data;
    ASSERT_EQ(handle->ReadHeader(header), kRarSuccess);
    EXPECT_TRUE(header.encrypted);
    EXPECT_EQ(ReadInto(*handle, data), kRarMissingPassword);
    EXPECT_TRUE(data.isEmpty());
    // The failed read of the encrypted entry does not stop the next header or its data from being
    // read.
    ASSERT_EQ(handle->ReadHeader(header), kRarSuccess);
    EXPECT_EQ(ReadInto(*handle, data), kRarSuccess);
}

// Writes one file for each kind of failure and checks that Open returns no handle, the expected
// result and a non-empty text for it.
TEST_F(RarHandleTest, OpenFailuresHaveTheirOwnNumbers)
{
    Rar4Archive plain;
    plain.entries = { File("a.jpg"), File("b.jpg") };
    Rar4Archive solid = plain;
    solid.solid = true;
    Rar4Archive encrypted = plain;
    encrypted.headerEncrypted = true;
    Write("solid.rar", solid);
    Write("encrypted.rar", encrypted);
    WriteBytes(Path("text.rar"), "just some text, not an archive");
    // Eight leading bytes and 64 zero bytes, which Open must report as kRarUnknownFormat rather
    // than as kRarBadArchive.
    WriteBytes(Path("future.rar"), QByteArray("Rar!\x1a\x07\x02\x00", 8) + QByteArray(64, '\0'));
    // By the CRC comment below, the first file header starts at byte 7 + 13, so keeping 7 + 13 +
    // 10 bytes cuts ten bytes into that header.
    WriteBytes(Path("damaged.rar"), BuildRar4(plain).left(7 + 13 + 10));
    QByteArray badCrc = BuildRar4(plain);
    // Any nonzero XOR changes the byte, so the stored CRC no longer matches the header, and the
    // table expects kRarBadData.
    badCrc[7 + 13] = char(badCrc[7 + 13] ^ 0x55); // the first file header's CRC
    WriteBytes(Path("badcrc.rar"), badCrc);
    WriteBytes(Path("empty.rar"), "");

    // missing.rar is never written, so opening it gives kRarOpenError; the empty file counts as
    // kRarBadArchive, like plain text.
    const struct
    {
        const char* name;
        int result;
    } cases[] = {
        { "missing.rar", kRarOpenError },
        { "text.rar", kRarBadArchive },
        { "empty.rar", kRarBadArchive },
        { "future.rar", kRarUnknownFormat },
        { "encrypted.rar", kRarMissingPassword },
        { "solid.rar", kRarSolidUnsupported },
        { "damaged.rar", kRarIncomplete }, // cut inside its first file header
        { "badcrc.rar", kRarBadData },
    };
    for (const auto& c : cases) {
        int result = -1;
        EXPECT_FALSE(RarHandle::Open(Path(c.name), result)) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        // Each failure result must have a text to show.
        EXPECT_FALSE(RarResultText(result).isEmpty());
    }
}

// The one table from libarchive's error numbers to result numbers.
TEST(RarResultMap, MapsEachFailure)
{
    // ENOMEM maps to kRarNoMemory at either stage, and ENOENT, EACCES and EISDIR map to
    // kRarOpenError on open; EILSEQ, -1 and 0 map to kRarBadArchive on open but to kRarBadData at
    // a header, and EIO at a header maps to kRarReadError.
    const struct
    {
        RarStage stage;
        int archiveErrno;
        int result;
    } cases[] = {
        { RarStage::Open, ENOMEM, kRarNoMemory },
        { RarStage::Header, ENOMEM, kRarNoMemory },
        { RarStage::Open, ENOENT, kRarOpenError },
        { RarStage::Open, EACCES, kRarOpenError },
        { RarStage::Open, EISDIR, kRarOpenError },
        { RarStage::Open, EILSEQ, kRarBadArchive },
        { RarStage::Open, -1, kRarBadArchive },
        { RarStage::Open, 0, kRarBadArchive },
        { RarStage::Header, EILSEQ, kRarBadData },
        { RarStage::Header, -1, kRarBadData },
        { RarStage::Header, 0, kRarBadData },
        { RarStage::Header, EIO, kRarReadError },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapArchiveFailure(c.stage, c.archiveErrno), c.result) << c.archiveErrno;
}

// Codes 0, 10 to 24 and 101 to 103 must each have a text that no earlier code has, and an unlisted
// code such as 99 must get the kRarUnknownError text.
TEST(RarResultMap, EveryNumberHasItsOwnText)
{
    QStringList texts;
    for (const int code : { 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 101, 102, 103 }) {
        // The check runs before the append, so each code is compared only with the codes listed
        // before it.
        EXPECT_FALSE(texts.contains(RarResultText(code))) << code;
        texts.append(RarResultText(code));
    }
    EXPECT_EQ(RarResultText(99), RarResultText(kRarUnknownError));
}

} // namespace

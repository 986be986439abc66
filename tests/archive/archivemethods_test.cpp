// SPDX-License-Identifier: GPL-3.0-or-later
// What every kind of archive and compression method gives when it is read the
// way the runs read it: the entries listed, the bytes read, the CRC verdict
// and the error text, for real archives of other archivers and for records
// written byte by byte where no archiver on this machine writes them.
#include "archive/backends/archivebackends.h"
#include "archive/causecodes.h"
#include "archive/rar/rar4names.h"
#include "archive/unarr/unarrdiagnostics.h"
#include "fixtures/rar4writer.h"
#include "fixtures/rawzip.h"
#include "fixtures/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

namespace {

// Every entry as "name size verdict", in stored order; verdict is "ok" when
// the data read has the size and CRC-32 the archive declares, else the
// failure's text. Then how the walk ended.
std::string ReadAll(const QString& path)
{
    ArchiveError error;
    // OpenArchive returns null and fills error when the archive cannot be opened; ReadAll then
    // gives only "not opened: " and that text, so a row can expect an open failure as its whole
    // string.
    const auto reader = OpenArchive(path, error);
    if (!reader)
        return "not opened: " + error.text.toStdString();
    QStringList lines;
    ArchiveEntry entry;
    while (reader->NextEntry(entry)) {
        // Folders and links are listed by name and kind alone: no data is read for them, so they
        // get neither a size nor a verdict.
        if (entry.isDirectory || entry.isLink) {
            lines << entry.name + (entry.isLink ? QStringLiteral(" link") : QStringLiteral(" dir"));
            continue;
        }
        QByteArray data;
        // Every chunk the reader hands over is appended and the callback returns true each time,
        // so data ends up holding the whole entry as read.
        const EntryReadResult result = reader->ReadData([&](const char* bytes, qsizetype size) {
            data.append(bytes, size);
            return true;
        });
        QString verdict;
        // The checks run in a fixed order: a failed read gives the backend's cause text, then a
        // size other than the declared one gives "short", and only then is the CRC compared, and
        // only for entries that carry one.
        if (!result.ok)
            verdict = CauseText(result.causeCode);
        else if (data.size() != entry.size)
            verdict = QStringLiteral("short");
        else if (entry.hasCrc
            && crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())) != entry.crc)
            verdict = QStringLiteral("crc differs");
        else
            verdict = QStringLiteral("ok");
        // One line per file entry, e.g. "photo.jpg 70014 ok", in the order NextEntry gives them.
        lines << QStringLiteral("%1 %2 %3").arg(entry.name).arg(entry.size).arg(verdict);
    }
    // The array is indexed by the integer value of reader->End(), so its order has to follow the
    // order of the ArchiveEnd values; the last line of every result is one of these four words.
    const char* ends[] = { "whole", "no end block", "incomplete", "unreadable" };
    lines << QString::fromLatin1(ends[int(reader->End())]);
    // Joined with '|' so that a whole archive compares as one string against a row's expected
    // text.
    return lines.join(QLatin1Char('|')).toStdString();
}

QString Corpus(const QString& name)
{
    return CorpusFolder() + QLatin1Char('/') + name;
}

// The rarfile test archives live beside the corpus.
QString CorpusRar4(const QString& name)
{
    // The folder is found relative to the corpus folder, so both corpora have to sit side by side.
    return QDir(CorpusFolder() + QStringLiteral("/../corpus-rar4")).absoluteFilePath(name);
}

// A copy of a corpus archive with one byte changed (counted from the end
// when negative), or cut to its first half.
QString Damaged(const QString& from, const QString& to, qint64 at)
{
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // Zero means cut: integer halving, so a 101-byte file keeps 50 bytes.
    if (at == 0)
        bytes.truncate(bytes.size() / 2);
    else
        bytes[at < 0 ? bytes.size() + at : at] ^= 0x55;
    // An empty path tells the caller the copy could not be made, which the row loops turn into a
    // failed assertion.
    return WriteBytes(to, bytes) ? to : QString();
}

QByteArray RawDeflate(const QByteArray& data, int level)
{
    z_stream stream {};
    // Window bits of -15 make zlib write raw deflate, with no zlib header or Adler-32 trailer,
    // which is the form a ZIP entry stores.
    deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer for the worst case, so the single Z_FINISH call below has room
    // to finish the stream in one step.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case; only the bytes deflate wrote are kept.
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

quint32 Crc(const QByteArray& data)
{
    // The same CRC-32 ReadAll compares against, seeded with 0, so a CRC made here matches a
    // correct read.
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

// One ZIP of a single entry written record by record.
QString OneEntryZip(
    const QString& path, quint16 method, const QByteArray& packed, const QByteArray& data, quint32 crc)
{
    RawZipEntry entry;
    entry.name = "photo.jpg";
    entry.method = method;
    // The packed bytes go into the archive as they are, while the declared size is that of the
    // unpacked data; the CRC is passed apart so rows can declare a wrong one.
    entry.data = packed;
    entry.declaredSize = data.size();
    entry.crc = crc;
    RawZip zip;
    zip.Add(entry);
    return zip.Write(path, false) ? path : QString();
}

struct Row
{
    const char* kind;
    // The test loops assert that the path is not empty before reading it.
    std::function<QString(const QString& folder)> make; // empty path: the corpus is missing
    // In the real-archive table an empty string means only that the path is made; nothing is
    // compared.
    const char* expected;
};

class ArchiveMethods : public ::testing::Test
{
protected:
    // Each test gets its own temporary folder, which QTemporaryDir removes when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
};

TEST_F(ArchiveMethods, BuiltArchivesReadAsTheirMethodAllows)
{
    // 4 + 7 + 70000 + 3 = 70014 bytes, the size every row below expects for photo.jpg.
    const QByteArray photo = QByteArray("\xff\xd8\xff\xe0 photo ") + QByteArray(70000, 'x') + "end";
    // Level 0 gives stored blocks only, and one stored block holds at most 65535 bytes, so the
    // 70014 bytes need at least two blocks.
    const QByteArray stored = RawDeflate(photo, 0); // stored blocks read alike as Deflate64
    // Method 9 rows reuse the stored stream; the 93, 95 and 97 rows pack the single byte "x" with
    // CRC 0, since the reader only has to name the method, and an unknown number gets the text
    // with no name in parentheses.
    const Row rows[] = {
        { "ZIP Deflate64 (libunarr)",
            [&](const QString& d) { return OneEntryZip(d + "/d64.zip", 9, stored, photo, Crc(photo)); },
            "photo.jpg 70014 ok|whole" },
        { "ZIP Deflate64 with a wrong CRC",
            [&](const QString& d) {
                // Flipping the low bit makes the declared CRC differ from the photo's, while the
                // data itself reads back whole; the row expects the backend's own CRC cause, not
                // ReadAll's "crc differs".
                return OneEntryZip(d + "/d64crc.zip", 9, stored, photo, Crc(photo) ^ 1);
            },
            "photo.jpg 70014 Crc is mismatched.|whole" },
        { "ZIP Deflate64 with damaged data",
            [&](const QString& d) {
                // Forty 0xff bytes stand in the data's place while the size and CRC still describe
                // the photo, so the read has to fail as damaged rather than come out short.
                return OneEntryZip(d + "/d64bad.zip", 9, QByteArray(40, '\xff'), photo, Crc(photo));
            },
            "photo.jpg 70014 The entry's data is damaged and cannot be decompressed.|whole" },
        { "ZIP Deflate64 entries after folder records libunarr leaves out",
            [&](const QString& d) {
                RawZip zip;
                for (const char* folder : { "a/", "a/b/" }) {
                    RawZipEntry record;
                    record.name = folder;
                    // The upper 16 bits carry a Unix directory mode and the low bits the DOS
                    // directory attribute, which is how these records are listed as "dir".
                    record.externalAttributes = 040755u << 16 | 0x10;
                    zip.Add(record);
                }
                const QByteArray other = "second photo";
                RawZipEntry entry;
                entry.method = 9;
                entry.name = "a/one.jpg";
                entry.data = stored;
                entry.declaredSize = photo.size();
                entry.crc = Crc(photo);
                zip.Add(entry);
                // The same record is reused: name, data, size and CRC are overwritten, and the
                // method stays 9.
                entry.name = "a/b/two.jpg";
                // "second photo" is 12 bytes, the size the expected line gives for a/b/two.jpg.
                entry.data = RawDeflate(other, 0);
                entry.declaredSize = other.size();
                entry.crc = Crc(other);
                zip.Add(entry);
                return zip.Write(d + "/folders.zip", false) ? d + "/folders.zip" : QString();
            },
            "a/ dir|a/b/ dir|a/one.jpg 70014 ok|a/b/two.jpg 12 ok|whole" },
        { "ZIP with CP932 names without the UTF-8 flag (0x5C as a second byte)",
            [&](const QString& d) {
                RawZip zip;
                for (const QByteArray& name : { QByteArray("\x95\x5c\x82\xbe\x82\xe6/\x8a\xbf\x8e\x9a.jpg"),
                         QByteArray("\x95\x5c\x82\xbe\x82\xe6/\x88\xea\x97\x97\x95\x5c.jpg") }) {
                    RawZipEntry entry;
                    entry.name = name;
                    // Flags are zeroed, so the names are stored without the UTF-8 flag the row's
                    // kind names; the expected string fixes what they must decode to.
                    entry.flags = 0;
                    entry.data = "kanji";
                    entry.crc = Crc(entry.data);
                    zip.Add(entry);
                }
                return zip.Write(d + "/cp932.zip", false) ? d + "/cp932.zip" : QString();
            },
            "表だよ/漢字.jpg 5 ok|表だよ/一覧表.jpg 5 ok|whole" },
        { "ZIP Zstandard", [&](const QString& d) { return OneEntryZip(d + "/zstd.zip", 93, "x", photo, 0); },
            "photo.jpg 70014 Compression method not supported (Zstandard)|whole" },
        { "ZIP XZ", [&](const QString& d) { return OneEntryZip(d + "/xz.zip", 95, "x", photo, 0); },
            "photo.jpg 70014 Compression method not supported (XZ)|whole" },
        { "ZIP of an unknown method",
            [&](const QString& d) { return OneEntryZip(d + "/m97.zip", 97, "x", photo, 0); },
            "photo.jpg 70014 Compression method not supported|whole" },
        { "stored RAR 4",
            [&](const QString& d) {
                Rar4Archive rar;
                // The third field marks a directory: "a/b" has no data and is listed as "a/b dir"
                // after the file, in stored order.
                rar.entries = { { "a/photo.jpg", photo }, { "a/b", {}, true } };
                return WriteRar4(d + "/stored.rar", rar) ? d + "/stored.rar" : QString();
            },
            "a/photo.jpg 70014 ok|a/b dir|whole" },
        { "stored RAR 4 with a changed data byte",
            [&](const QString& d) {
                Rar4Archive rar;
                rar.entries = { { "photo.jpg", photo } };
                QByteArray bytes = BuildRar4(rar);
                // Only the low bit changes, so the stored data still reads; only the check against
                // the header's CRC catches it.
                bytes[bytes.size() - 100] ^= 1; // in the data, before the end block
                return WriteBytes(d + "/flipped.rar", bytes) ? d + "/flipped.rar" : QString();
            },
            "photo.jpg 70014 Crc is mismatched.|whole" },
        { "RAR 4 without an end block",
            [&](const QString& d) {
                Rar4Archive rar;
                rar.entries = { { "photo.jpg", photo } };
                // The entry still reads whole; only the way the walk ended changes, to "no end
                // block".
                rar.endBlock = false;
                return WriteRar4(d + "/noend.rar", rar) ? d + "/noend.rar" : QString();
            },
            "photo.jpg 70014 ok|no end block" },
        { "RAR 4 with an encrypted entry",
            [&](const QString& d) {
                Rar4Archive rar;
                rar.entries = { { "photo.jpg", photo } };
                // The header is still listed with its size; reading its data fails with the
                // password cause.
                rar.entries[0].encrypted = true;
                return WriteRar4(d + "/enc.rar", rar) ? d + "/enc.rar" : QString();
            },
            "photo.jpg 70014 The entry is encrypted and no password is given.|whole" },
        { "RAR 4 with names beyond ASCII",
            [&](const QString& d) {
                Rar4Archive rar;
                rar.entries = { { QString::fromUtf8("表だよ/漢字.jpg"), photo },
                    { QString::fromUtf8("Ünïcödé €/Ωmega.jpg"), photo } };
                return WriteRar4(d + "/names.rar", rar) ? d + "/names.rar" : QString();
            },
            "表だよ/漢字.jpg 70014 ok|Ünïcödé €/Ωmega.jpg 70014 ok|whole" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Each row writes into the fixture's folder; SCOPED_TRACE tags any failure with the row's
        // kind.
        const QString path = row.make(m_dir.path());
        // ASSERT stops the whole test at the first archive that could not be written, so later
        // rows never read a missing file.
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(ReadAll(path), row.expected);
    }
}

TEST_F(ArchiveMethods, RealArchivesReadAsTheirMethodAllows)
{
    SKIP_WITHOUT_CORPUS("what real archives of every method give");
    const QString d = m_dir.path();
    const Row rows[] = {
        { "solid RAR 4", [](const QString&) { return CorpusRar4("rar3-solid.rar"); },
            "stest1.txt 2048 ok|stest2.txt 2048 ok|whole" },
        { "RAR 4 with comment blocks after a file",
            [](const QString&) { return CorpusRar4("rar3-comment-plain.rar"); },
            "file1.txt 0 ok|file2.txt 0 ok|whole" },
        { "solid RAR 4 with a changed byte in its last entry",
            [](const QString& d) {
                // A byte 20 from the end falls in the last entry, so the first entry still reads
                // ok and only stest2.txt is damaged.
                return Damaged(CorpusRar4("rar3-solid.rar"), d + "/solid-flip.rar", -20);
            },
            "stest1.txt 2048 ok|stest2.txt 2048 The entry's data is damaged and cannot be "
            "decompressed.|whole" },
        { "solid RAR 4 cut in half",
            [](const QString& d) { return Damaged(CorpusRar4("rar3-solid.rar"), d + "/solid-cut.rar", 0); },
            "stest1.txt 2048 The entry's data is damaged and cannot be decompressed.|incomplete" },
        { "solid RAR 4 with encrypted entries",
            [](const QString&) { return Corpus("rar4/test_read_format_rar4_solid_encrypted.rar"); },
            "a.txt 18 The entry is encrypted and no password is given.|"
            "b.txt 18 The entry is encrypted and no password is given.|"
            "c.txt 18 The entry is encrypted and no password is given.|"
            "d.txt 18 The entry is encrypted and no password is given.|whole" },
        { "RAR 4 with encrypted headers",
            [](const QString&) { return Corpus("rar4/test_read_format_rar_encryption_header.rar"); },
            "not opened: The archive is encrypted and needs a password" },
        { "RAR 4 with Unicode names and folders",
            [](const QString&) { return Corpus("rar4/test_read_format_rar_unicode.rar"); },
            "表だよ/新しいフォルダ/新規テキスト ドキュメント.txt 0 ok|"
            "表だよ/漢字長いファイル名long-filename-in-漢字.txt 5 ok|表だよ/新しいフォルダ dir|表だよ dir|"
            "表だよ/ファイル link|abcdefghijklmnopqrsテスト.txt 16 ok|whole" },
        { "ZIP LZMA (libunarr)",
            [](const QString&) { return Corpus("zip/test_read_format_zip_7z_lzma.zip"); }, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const QString path = row.make(d);
        ASSERT_FALSE(path.isEmpty());
        // Rows with an empty expectation are only opened by path; the LZMA ZIP's content is
        // checked in RealZipMethodsReadOrNameTheirMethod.
        if (*row.expected) {
            EXPECT_EQ(ReadAll(path), row.expected);
        }
    }
}

// libunarr gives names and data only: the times, attributes and links of
// RAR 4 entries come from their headers.
TEST_F(ArchiveMethods, Rar4FactsComeFromTheHeaders)
{
    Rar4Archive rar;
    Rar4Entry photo { "photo.jpg", "data" };
    // Only photo gets this time; the other entries keep Rar4Entry's default, which the check takes
    // from a fresh Rar4Entry.
    photo.modified = LocalTime(2011, 6, 12, 12, 53, 34);
    Rar4Entry hidden { "hidden.jpg", "data" };
    // 0x22 includes the DOS hidden bit (0x02), so hidden.jpg alone is expected with "h".
    hidden.attributes = 0x22;
    // For a link the data is its target; the Unix host and the 0120777 mode, a symbolic-link type
    // with 0777 permissions, are what make it a link.
    Rar4Entry link { "link.jpg", "photo.jpg" };
    link.hostOs = kRar4HostUnix;
    link.unixMode = 0120777;
    Rar4Entry folder { "folder", {}, true };
    rar.entries = { photo, hidden, link, folder };
    // Solid, so the facts must still come from the headers even when the data is one continuous
    // stream.
    rar.solid = true;
    ASSERT_TRUE(WriteRar4(m_dir.filePath("facts.rar"), rar));
    ArchiveError error;
    const auto reader = OpenArchive(m_dir.filePath("facts.rar"), error);
    ASSERT_TRUE(reader) << error.text.toStdString();
    QStringList facts;
    // The walk calls NextEntry alone and reads no data, yet must still end Whole.
    for (ArchiveEntry entry; reader->NextEntry(entry);)
        facts << QStringLiteral("%1 %2%3%4%5 %6")
                     .arg(entry.name, entry.hidden ? "h" : "-", entry.isLink ? "l" : "-",
                         entry.isDirectory ? "d" : "-", entry.hasCrc ? "c" : "-")
                     .arg(entry.modified);
    const QString time = QString::number(LocalTime(2011, 6, 12, 12, 53, 34));
    const QString other = QString::number(Rar4Entry().modified);
    // Every entry has "c", folder and link included, so a CRC is reported for each header.
    EXPECT_EQ(facts,
        QStringList({ "photo.jpg ---c " + time, "hidden.jpg h--c " + other, "link.jpg -l-c " + other,
            "folder --dc " + other }));
    EXPECT_EQ(reader->End(), ArchiveEnd::Whole);
}

// Photos are read and other entries skipped: a solid archive still gives
// the later entries whole.
TEST_F(ArchiveMethods, SolidRar4EntryAfterASkippedOneReads)
{
    SKIP_WITHOUT_CORPUS("reading a solid RAR 4 entry after a skipped one");
    ArchiveError error;
    const auto reader = OpenArchive(CorpusRar4("rar3-solid.rar"), error);
    ASSERT_TRUE(reader) << error.text.toStdString();
    ArchiveEntry entry;
    ASSERT_TRUE(reader->NextEntry(entry));
    // The first entry is passed over without ReadData; in a solid archive stest2.txt's data
    // follows on from stest1.txt's, so the backend has to decode past the skipped entry itself.
    ASSERT_TRUE(reader->NextEntry(entry));
    EXPECT_EQ(entry.name, "stest2.txt");
    QByteArray data;
    EXPECT_TRUE(reader
                    ->ReadData([&](const char* bytes, qsizetype size) {
                        data.append(bytes, size);
                        return true;
                    })
                    .ok);
    EXPECT_EQ(data.size(), 2048);
    // The CRC-32 expected of stest2.txt's 2048 bytes, which a skip that loses the solid state
    // would not give.
    EXPECT_EQ(Crc(data), 0xc5b7e6a2u);
    EXPECT_FALSE(reader->NextEntry(entry));
    EXPECT_EQ(reader->End(), ArchiveEnd::Whole);
}

// The .zipx corpus files are ZIP archives by content: they are copied under
// a .zip name so the ZIP backend reads them.
TEST_F(ArchiveMethods, RealZipMethodsReadOrNameTheirMethod)
{
    SKIP_WITHOUT_CORPUS("what real ZIP archives of every method give");
    const std::pair<const char*, const char*> rows[] = {
        { "zip/test_read_format_zip_ppmd8.zipx", "vimrc 912 ok|whole" },
        { "zip/test_read_format_zip_bzip2.zipx", nullptr },
        { "zip/test_read_format_zip_xz_multi.zipx",
            "bash.bashrc 2245 Compression method not supported (XZ)|"
            "pacman.conf 2566 Compression method not supported (XZ)|"
            "profile 6601 Compression method not supported (XZ)|whole" },
        { "zip/test_read_format_zip_zstd.zipx", nullptr },
    };
    for (const auto& [file, expected] : rows) {
        SCOPED_TRACE(file);
        // baseName cuts at the first dot, so "zip/test_read_format_zip_ppmd8.zipx" becomes
        // "test_read_format_zip_ppmd8.zip" in the temporary folder.
        const QString copy = m_dir.filePath(QFileInfo(file).baseName() + ".zip");
        ASSERT_TRUE(QFile::copy(Corpus(file), copy));
        const std::string all = ReadAll(copy);
        // A null expectation, for bzip2 and zstd, checks only the two absences below.
        if (expected) {
            EXPECT_EQ(all, expected);
        }
        // Whatever the entries, none reads wrongly and none is called damaged
        // for its method.
        EXPECT_EQ(all.find("crc differs"), std::string::npos) << all;
        EXPECT_EQ(all.find("Damaged"), std::string::npos) << all;
    }
    // This reads the copy the loop made, so it depends on the zstd row staying in the table.
    const std::string zstd = ReadAll(m_dir.filePath("test_read_format_zip_zstd.zip"));
    EXPECT_NE(zstd.find("Compression method not supported (Zstandard)"), std::string::npos) << zstd;
    // The LZMA corpus file already has a .zip name, so it is read in place.
    const std::string lzma = ReadAll(Corpus("zip/test_read_format_zip_7z_lzma.zip"));
    EXPECT_NE(lzma.find("abc_measurement_analysis_sample.py 250 ok"), std::string::npos) << lzma;
}

// libunarr's warnings ("Invalid data in bitstream") never reach standard
// error, where the command line prints its table and progress.
TEST_F(ArchiveMethods, LibraryWarningsStayOffStandardError)
{
    // Silencing is switched on before any read and must report success.
    ASSERT_TRUE(SilenceUnarrDiagnostics());
    const QByteArray photo(5000, 'p');
    // The same damaged Deflate64 entry as in the built rows, now 5000 bytes, so the library meets
    // invalid data.
    const QString path = OneEntryZip(m_dir.filePath("bad.zip"), 9, QByteArray(40, '\xff'), photo, Crc(photo));
    ::testing::internal::CaptureStderr();
    const std::string all = ReadAll(path);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The lowercase "damaged" of the cause text shows the failure path ran, so an empty standard
    // error means the warning was kept off it, not that none was raised.
    EXPECT_NE(all.find("damaged"), std::string::npos) << all;
    EXPECT_EQ(printed, "");
}

TEST(Rar4Names, PackedUnicodeNamesDecode)
{
    const std::pair<QByteArray, QString> cases[] = {
        // No zero byte: the whole field is UTF-8.
        { QByteArray("caf\xc3\xa9.jpg"), QString::fromUtf8("café.jpg") },
        // High byte 0x30; codes 3 (a run of 2 from the plain name), 1, 1, 0.
        { QByteArray("ab\0\x30\xd4\x00\x68\x89\x21", 9), QString::fromUtf8("abとら!") },
        // A run with a correction added and the high byte.
        { QByteArray("ab\0\x30\xc0\x80\x10", 7), QString::fromUtf8("\u3071\u3072") },
        // Code 2: a whole UTF-16 unit.
        { QByteArray("x\0\x00\x80\xa9\x03", 6), QString::fromUtf8("Ω") },
        // A run past the plain name, or a unit cut short: nothing, never garbage.
        { QByteArray("a\0\x00\xff\x7f", 5), QString() },
        { QByteArray("x\0\x00\x80\xa9", 5), QString() },
    };
    // On a mismatch the field is printed as hex, since it is not readable text.
    for (const auto& [field, name] : cases)
        EXPECT_EQ(DecodeRar4UnicodeName(field), name) << field.toHex().toStdString();
}

} // namespace

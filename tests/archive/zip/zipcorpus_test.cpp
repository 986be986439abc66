// SPDX-License-Identifier: GPL-3.0-or-later
// The ZIP archives of shared/corpus, made by other archivers, listed as the
// corpus README describes them.
#include "archive/zip/zipentry.h"
#include "archive/zip/ziperrors.h"
#include "archive/zip/ziphandle.h"
#include "fixtures/archivelistings.h"
#include "fixtures/testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

using namespace ZipUtilities;

namespace {

// The full path of a corpus file in the zip subfolder of CorpusFolder.
QString ZipCorpus(const QString& name)
{
    return CorpusFolder() + QStringLiteral("/zip/") + name;
}

// Every record as "name size" ("name/ dir" for directories), in directory order.
std::string AllEntries(const QString& path)
{
    int cause = 0;
    const ZipHandle archive = OpenZipReadOnly(path, cause);
    QStringList lines;
    // An open failure shows up in the compared text as its cause number, not as an empty listing.
    if (!archive)
        return "cannot open: " + std::to_string(cause);
    // One name encoding is chosen for the whole archive and every record is decoded with it, which
    // keeps the CP932 names of one archive whole.
    const QString encoding = ZipNameEncoding(archive.get(), QString());
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i) {
        ZipEntryInfo info;
        // One unreadable record replaces the whole listing, so the comparison fails with that
        // text.
        if (!ReadZipEntry(archive.get(), zip_uint64_t(i), info, encoding))
            return "record unreadable";
        // A directory name keeps its trailing slash, as in "dir/ dir"; a file gets its size.
        lines << info.name
                + (info.isDirectory ? QStringLiteral(" dir") : QStringLiteral(" %1").arg(info.size));
    }
    // The lines are joined with '|' to match the strings in kCases.
    return lines.join(QLatin1Char('|')).toStdString();
}

// "name size", with " hidden" or " link" for a photo left in the archive.
std::string ItemLines(const EntryList& items)
{
    QStringList lines;
    for (const ListedEntry& item : items) {
        // A photo with any other role gets no suffix.
        QString line = QStringLiteral("%1 %2").arg(item.name).arg(item.size);
        if (item.role == EntryRole::HiddenPhoto)
            line += QStringLiteral(" hidden");
        else if (item.role == EntryRole::LinkPhoto)
            line += QStringLiteral(" link");
        lines << line;
    }
    return lines.join(QLatin1Char('|')).toStdString();
}

// One corpus file with what each listing of it must return; an empty string means nothing is
// expected.
struct CorpusCase
{
    const char* file;
    const char* entries; // every record
    const char* typeList; // what the listings look for
    const char* items; // GetArchiveItems with sizes
    const char* folders; // GetArchiveContents' folder set
};

// file1 and file2 have no .txt name, so the first archive lists no items; its folder comes from
// its directory record. In the LZMA archive only "_installdir" is a folder, although there are
// deeper directory records, and in the xz archive profile matches neither type.
const CorpusCase kCases[] = {
    { "test_read_format_zip.zip", "dir/ dir|file1 18|file2 18", ".txt;", "", "dir" },
    { "test_read_format_zip_7075_utf8_paths.zip",
        "File 1.txt 9|File 2 - ö.txt 9|File 3 - ä.txt 9|File 4 - å.txt 9", ".txt;",
        "File 1.txt 9|File 2 - ö.txt 9|File 3 - ä.txt 9|File 4 - å.txt 9", "" },
    // Symbolic links (their data is the target's name) are listed as links.
    { "test_read_format_zip_7z_deflate.zip",
        "libxkbcommon-x11.so 25|libxkbcommon-x11.so.0 25|libxkbcommon-x11.so.0.0.0 50280", ".so;.0;",
        "libxkbcommon-x11.so 25 link|libxkbcommon-x11.so.0 25 link|libxkbcommon-x11.so.0.0.0 50280", "" },
    { "test_read_format_zip_7z_lzma.zip",
        "_installdir/ dir|_installdir/abc_tools/ dir|_installdir/abc_tools/2000.9-beta11/ dir"
        "|_installdir/abc_tools/2000.9-beta11/bin/ dir"
        "|_installdir/abc_tools/2000.9-beta11/bin/abc_measurement_analysis_sample 81"
        "|_installdir/abc_tools/2000.9-beta11/samples/ dir"
        "|_installdir/abc_tools/2000.9-beta11/samples/abc_measurement_analysis_sample/ dir"
        "|_installdir/abc_tools/2000.9-beta11/samples/abc_measurement_analysis_sample/src/ dir"
        "|_installdir/abc_tools/2000.9-beta11/samples/abc_measurement_analysis_sample/src/"
        "abc_measurement_analysis_sample.py 250",
        ".py;",
        "_installdir/abc_tools/2000.9-beta11/samples/abc_measurement_analysis_sample/src/"
        "abc_measurement_analysis_sample.py 250",
        "_installdir" },
    { "test_read_format_zip_bzip2.zipx", "vimrc 912", ".txt;", "", "" },
    // Names in CP932 without the UTF-8 flag: read as CP437 they would split
    // at the second byte 0x5C of "表" and make folders of their own.
    { "test_read_format_zip_filename_cp932.zip", "表だよ/一覧表.txt 5|表だよ/漢字.txt 5", ".txt;",
        "表だよ/一覧表.txt 5|表だよ/漢字.txt 5", "表だよ" },
    { "test_read_format_zip_filename_utf8_jp.zip", "表だよ/ dir|表だよ/一覧表.txt 5|表だよ/漢字.txt 5",
        ".txt;", "表だよ/一覧表.txt 5|表だよ/漢字.txt 5", "表だよ" },
    { "test_read_format_zip_ppmd8.zipx", "vimrc 912", ".txt;", "", "" },
    { "test_read_format_zip_symlink.zip", "file 5|symlink 4", ".txt;", "", "" },
    { "test_read_format_zip_traditional_encryption_data.zip", "bar.txt 495|foo.txt 495", ".txt;",
        "bar.txt 495|foo.txt 495", "" },
    { "test_read_format_zip_winzip_aes256.zip", "README 6818", ".txt;", "", "" },
    { "test_read_format_zip_with_invalid_traditional_eocd.zip", "test1.txt 0|test2.txt 0", ".txt;",
        "test1.txt 0|test2.txt 0", "" },
    { "test_read_format_zip_xz_multi.zipx", "bash.bashrc 2245|pacman.conf 2566|profile 6601",
        ".bashrc;.conf;", "bash.bashrc 2245|pacman.conf 2566", "" },
    { "test_read_format_zip_zip64a.zip", "- 6", ".txt;", "", "" },
    { "test_read_format_zip_zstd.zipx", "vimrc 912", ".txt;", "", "" },
};

// For each row, TestArchive must pass, every record must read as listed, and both listings must
// match the row and end with ArchiveEnd::Whole.
TEST(ZipCorpus, EveryArchiveListsAsDescribed)
{
    SKIP_WITHOUT_CORPUS("that every corpus ZIP lists as its README describes");
    for (const CorpusCase& entry : kCases) {
        const QString path = ZipCorpus(QString::fromLatin1(entry.file));
        SCOPED_TRACE(entry.file);
        ArchiveError error;
        EXPECT_TRUE(TestArchive(path, error, &ZipBackend()));
        EXPECT_EQ(AllEntries(path), entry.entries);

        const QString typeList = QString::fromLatin1(entry.typeList);
        EntryList items;
        EXPECT_TRUE(ListPhotoEntries(path, typeList, items, &ZipBackend()));
        EXPECT_EQ(ItemLines(items), entry.items);

        ArchiveContents contents;
        EXPECT_TRUE(ListContents(path, typeList, contents, &ZipBackend()));
        // Even the archive with an invalid end record must list to ArchiveEnd::Whole.
        EXPECT_EQ(contents.error.end, ArchiveEnd::Whole);
        EXPECT_EQ(contents.folders.join(QLatin1Char('|')).toStdString(), entry.folders);
    }
}

// The files in the zip folder must match the table plus the malformed archive, which has its own
// test, so a corpus file without a row fails here.
TEST(ZipCorpus, EveryZipOfTheCorpusIsCovered)
{
    SKIP_WITHOUT_CORPUS("that every corpus ZIP has a row in the table");
    QStringList covered = { "test_read_format_zip_malformed1.zip" };
    for (const CorpusCase& entry : kCases)
        covered << QString::fromLatin1(entry.file);
    covered.sort();
    QStringList present = QDir(CorpusFolder() + QStringLiteral("/zip")).entryList(QDir::Files);
    present.sort();
    // Both lists are sorted before they are joined, so the order of the table and of the folder
    // does not matter.
    EXPECT_EQ(present.join(QLatin1Char('|')).toStdString(), covered.join(QLatin1Char('|')).toStdString());
}

TEST(ZipCorpus, MalformedArchiveFailsTheTest)
{
    SKIP_WITHOUT_CORPUS("that a malformed real ZIP fails its test");
    const QString path = ZipCorpus(QStringLiteral("test_read_format_zip_malformed1.zip"));
    ArchiveError error;
    EXPECT_FALSE(TestArchive(path, error, &ZipBackend()));
    // The test fails while leaving the error text empty.
    EXPECT_TRUE(error.text.isEmpty());
    int cause = 0;
    EXPECT_FALSE(OpenZipReadOnly(path, cause));
    // Opening the file fails, and the cause is compared as this exact number.
    EXPECT_EQ(cause, 201);
    EntryList items;
    // A listing of this archive fails and collects no items.
    EXPECT_FALSE(ListPhotoEntries(path, QStringLiteral(".txt;"), items, &ZipBackend()));
    EXPECT_EQ(items.size(), 0);
}

// Entries this libzip cannot decompress, or that are encrypted, list like any
// other; their records predict the cause reading their data fails with: none
// for the methods libunarr reads, the method's name for the others.
TEST(ZipCorpus, UnreadableEntriesPredictTheirCauseCode)
{
    SKIP_WITHOUT_CORPUS("the cause codes of unreadable entries of real ZIPs");
    // The LZMA and PPMd8 archives expect 0; the xz and zstd archives each expect a cause of their
    // own, and both encrypted archives expect the same cause.
    const std::pair<const char*, int> cases[] = {
        { "test_read_format_zip_7z_lzma.zip", 0 },
        { "test_read_format_zip_xz_multi.zipx", 228 },
        { "test_read_format_zip_zstd.zipx", 227 },
        { "test_read_format_zip_ppmd8.zipx", 0 },
        { "test_read_format_zip_traditional_encryption_data.zip", 213 },
        { "test_read_format_zip_winzip_aes256.zip", 213 },
    };
    for (const auto& [file, cause] : cases) {
        SCOPED_TRACE(file);
        int openCause = 0;
        const ZipHandle archive = OpenZipReadOnly(ZipCorpus(QString::fromLatin1(file)), openCause);
        ASSERT_TRUE(archive);
        int entries = 0;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i) {
            ZipEntryInfo info;
            ASSERT_TRUE(ReadZipEntry(archive.get(), zip_uint64_t(i), info));
            // Directories and empty entries are not compared, but each archive must have at least
            // one entry that is.
            if (info.isDirectory || info.size == 0)
                continue;
            EXPECT_EQ(info.extractCause, cause) << info.name.toStdString();
            ++entries;
        }
        EXPECT_GT(entries, 0);
    }
}

// Only the first record of each archive is checked, and it must predict no cause.
TEST(ZipCorpus, ReadableEntriesPredictNoCause)
{
    SKIP_WITHOUT_CORPUS("that readable entries of real ZIPs predict no cause");
    for (const char* file : { "test_read_format_zip_bzip2.zipx", "test_read_format_zip_7z_deflate.zip",
             "test_read_format_zip_zip64a.zip" }) {
        int cause = 0;
        const ZipHandle archive = OpenZipReadOnly(ZipCorpus(QString::fromLatin1(file)), cause);
        ASSERT_TRUE(archive) << file;
        ZipEntryInfo info;
        ASSERT_TRUE(ReadZipEntry(archive.get(), 0, info));
        EXPECT_EQ(info.extractCause, 0) << file;
    }
}

} // namespace

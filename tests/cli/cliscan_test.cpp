// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures/rar4writer.h"
#include "fixtures/zipbuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The outcome of one command-line run. exitCode stays -1 until a run fills it in.
struct CliResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the command-line program at the path the build supplies, waits up to 60 seconds, and
// returns its exit code with everything it wrote to standard output and standard error.
CliResult RunCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(PICTROVE_CLI_PATH), arguments);
    process.waitForFinished(60000);
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

// Each test gets a fresh temporary folder holding one valid ZIP with two photos and one file named
// like a ZIP that is not one. The folder is removed when the fixture is destroyed.
class CliScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZipBuilder photos;
        // Each photo is the 10-byte text "jpeg bytes", so the two add up to the 20 photo bytes
        // checked in the JSON.
        photos.File("Trip/1.jpg", "jpeg bytes");
        photos.File("Trip/2.jpg", "jpeg bytes");
        ASSERT_TRUE(photos.Write(m_dir.filePath("trip.zip")));
        ASSERT_TRUE(WriteFileBytes(m_dir.filePath("broken.zip"), "not a zip at all"));
    }
    QTemporaryDir m_dir;
};

TEST_F(CliScanTest, JsonHasTheDocumentedKeysAndTypes)
{
    const CliResult result = RunCli({ "scan", m_dir.path(), "--json" });
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject document = QJsonDocument::fromJson(result.out).object();
    // QJsonObject::keys returns its keys sorted, so the expected list is alphabetical. Any key
    // added, dropped or renamed fails this check.
    EXPECT_EQ(QStringList(document.keys()),
        (QStringList { "archives", "invalid", "linksNotFollowed", "rarCount", "reasonKeys", "reasons",
            "skipped", "source", "totalSize", "zipCount" }));
    EXPECT_EQ(document["source"].toString(), m_dir.path());
    EXPECT_EQ(document["zipCount"].toInt(), 1);
    // broken.zip is the only invalid archive, so it must be the first entry.
    EXPECT_EQ(document["invalid"].toArray().first().toString(), m_dir.filePath("broken.zip"));

    const QJsonObject archive = document["archives"].toArray().first().toObject();
    // Each archive object must have exactly these keys as well.
    EXPECT_EQ(QStringList(archive.keys()),
        (QStringList { "autoMerge", "created", "extractTo", "folders", "mergeFolders", "mergeMatched", "path",
            "photoBytes", "photoPackedBytes", "photos", "size", "type" }));
    EXPECT_EQ(archive["type"].toString(), "zip");
    EXPECT_EQ(archive["photos"].toInt(), 2);
    EXPECT_EQ(archive["photoBytes"].toInteger(), 20);
    // With no settings given, the scan reports extractTo as 1.
    EXPECT_EQ(archive["extractTo"].toInt(), 1);
    EXPECT_TRUE(archive["mergeMatched"].isBool());
    // size is the archive file's own size on disk, not the unpacked photo bytes.
    EXPECT_EQ(archive["size"].toInteger(), QFileInfo(m_dir.filePath("trip.zip")).size());
}

TEST_F(CliScanTest, TableShowsTheListColumnsAndWritesTheReport)
{
    const QString report = m_dir.filePath("report.txt");
    // DisplayArchiveNameAs=0 makes the first column show the full path, which the header check
    // below relies on.
    const CliResult result
        = RunCli({ "scan", m_dir.path(), "--set", "DisplayArchiveNameAs=0", "--report", report });
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString out = QString::fromUtf8(result.out);
    EXPECT_TRUE(out.startsWith("Archive (Full Pathname)")) << out.toStdString();
    EXPECT_TRUE(out.contains("Zeziz Edaridezoz™"));
    EXPECT_TRUE(out.contains(m_dir.filePath("trip.zip")));
    EXPECT_TRUE(out.contains("Extract to Here"));
    // The invalid section is a heading line followed by each path indented by two spaces.
    EXPECT_TRUE(out.contains("Invalid Archive Files:\n  " + m_dir.filePath("broken.zip")));
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The report file is written in the same run as the table.
    EXPECT_TRUE(file.readAll().contains("Valid Archive Files:"));
}

// A RAR archive cut short is invalid, with the reason, even when libarchive
// reads its first photo and then reports a clean end.
TEST_F(CliScanTest, ACutRarArchiveIsInvalidWithItsReason)
{
    // Two entries of 500 bytes each.
    Rar4Archive archive;
    for (const char* name : { "1.jpg", "2.jpg" }) {
        Rar4Entry entry;
        entry.name = QString::fromLatin1(name);
        entry.data = QByteArray(500, 'p');
        archive.entries.append(entry);
    }
    const QByteArray whole = BuildRar4(archive);
    // The file loses its last 300 bytes, fewer than one entry's 500 data bytes, so the archive is
    // cut short but still begins like a RAR archive.
    ASSERT_TRUE(WriteBytes(m_dir.filePath("cut.rar"), whole.left(whole.size() - 300)));
    const CliResult result = RunCli({ "scan", m_dir.path() });
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The reason follows the path after two spaces, in parentheses.
    EXPECT_TRUE(result.out.contains(m_dir.filePath("cut.rar").toUtf8() + "  (The archive is incomplete)"))
        << result.out.toStdString();
}

// A FIFO named like an archive never holds the scan up; what the scan passes
// over is listed with its reason, in the table and in the JSON.
TEST_F(CliScanTest, PassedOverPathsAreListedWithTheirReasons)
{
    QTemporaryDir outside;
    ASSERT_TRUE(WriteFileBytes(outside.filePath("o.zip"), "elsewhere"));
    // A FIFO has no writer, so opening it to read would wait forever. The scan must pass over it
    // instead of reading it.
    ASSERT_EQ(mkfifo(QFile::encodeName(m_dir.filePath("x.rar")).constData(), 0600), 0);
    // A link to a folder outside is only counted, under linksNotFollowed. It does not appear in
    // any list.
    ASSERT_TRUE(QFile::link(outside.path(), m_dir.filePath("ext")));
    // A link to a file outside is listed as skipped, with its reason.
    ASSERT_TRUE(QFile::link(outside.filePath("o.zip"), m_dir.filePath("out.zip")));
    // The byte 0xFF cannot appear in valid UTF-8. The file is made with raw open so that the name
    // reaches the file system byte for byte.
    const QByteArray badName = QFile::encodeName(m_dir.path()) + "/bad\xff.zip";
    ASSERT_EQ(::close(::open(badName.constData(), O_WRONLY | O_CREAT, 0644)), 0);
    // In what the scan reports, the undecodable byte shows as the Unicode replacement character
    // U+FFFD.
    const QString badPath = m_dir.path() + QString::fromUtf8("/bad\xef\xbf\xbd.zip");

    const CliResult json = RunCli({ "scan", m_dir.path(), "--json" });
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject document = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(document["linksNotFollowed"].toInt(), 1);
    // The two invalid archives come back in this order: the non-UTF-8 name first, then broken.zip.
    EXPECT_EQ(document["invalid"].toArray(), QJsonArray({ badPath, m_dir.filePath("broken.zip") }));
    EXPECT_EQ(document["skipped"].toArray(), QJsonArray({ m_dir.filePath("out.zip") }));
    const QJsonObject reasons = document["reasons"].toObject();
    EXPECT_EQ(reasons[badPath].toString(),
        "The file name is not valid UTF-8, so the archive cannot be opened; rename it to unpack it");
    EXPECT_EQ(reasons[m_dir.filePath("out.zip")].toString(),
        "The file is a symbolic link to a file outside the chosen folder");
    // An archive a backend refuses carries the backend's reason and its key.
    EXPECT_EQ(reasons[m_dir.filePath("broken.zip")].toString(), "Damaged or not a zip file.");
    // Next to the readable reason, reasonKeys gives a short key for the same path.
    EXPECT_EQ(document["reasonKeys"].toObject()[m_dir.filePath("broken.zip")].toString(), "damaged");

    const QString table = QString::fromUtf8(RunCli({ "scan", m_dir.path() }).out);
    // The table lists the skipped path indented, with its reason in parentheses.
    EXPECT_TRUE(table.contains("  " + m_dir.filePath("out.zip")
        + "  (The file is a symbolic link to a file outside the chosen folder)\n"))
        << table.toStdString();
    // The summary line counts both invalid archives, the skipped link and the link to a folder.
    EXPECT_TRUE(
        table.contains("Invalid Archives: 2, Skipped Archives: 1, Links to Folders Not Followed: 1\n"))
        << table.toStdString();
    ::unlink(badName.constData());
}

// The JSON is written archive by archive; it must be the very text Qt's
// writer gives for the same document, whatever the names hold.
TEST(CliScanJson, StreamedTextIsTheDocumentsText)
{
    // One folder layout, the archives to build in it, and how many photo archives the JSON must
    // list.
    struct Tree
    {
        const char* what;
        std::vector<QByteArray> zips; // file names (raw bytes) of photo ZIPs
        std::vector<QByteArray> others; // file names of damaged archives
        int archives; // photo archives listed
    };
    // Each layout puts characters that JSON must escape, or that are not UTF-8, into the archive
    // paths.
    const Tree trees[] = {
        { "empty folder", {}, {}, 0 },
        { "quotes and backslashes", { "say \"cheese\".zip", "back\\slash.zip", "sub/a\\\".zip" }, {}, 3 },
        { "control characters", { "tab\there.zip", "line\nbreak.zip", "bell\x07\x1f.zip" }, { "cr\r.rar" },
            3 },
        { "non-ASCII and non-UTF-8", { "\xc3\x9c bersicht \xe2\x82\xac.zip", "\xf0\x9f\x93\xb7.zip" },
            { "bad\xff\xfe.zip", "Latin \xe9.rar" }, 2 },
        { "only invalid archives", {}, { "broken.zip", "x\"y.rar", "deep/er/z.zip" }, 0 },
    };
    for (const Tree& tree : trees) {
        SCOPED_TRACE(tree.what);
        QTemporaryDir dir;
        // The root is kept as raw bytes so that names that are not UTF-8 can be joined to it
        // unchanged.
        const QByteArray root = QFile::encodeName(dir.path()) + '/';
        // Creates the folders a name needs: "deep/er/z.zip" makes "deep/er". A name with no slash,
        // or one starting with a slash, creates nothing.
        const auto makeParent = [&](const QByteArray& name) {
            const qsizetype slash = name.lastIndexOf('/');
            if (slash > 0)
                QDir().mkpath(QFile::decodeName(root + name.left(slash)));
        };
        for (const QByteArray& name : tree.zips) {
            makeParent(name);
            ZipBuilder photos;
            // The entry names inside the archive also hold quotes, so the JSON escaping of entry
            // names is checked too.
            photos.File("Trip \"1\"/1.jpg", "jpeg bytes");
            photos.File("2.jpg", "jpeg bytes");
            // Every photo ZIP name in the table is valid UTF-8, so it can go through QString.
            ASSERT_TRUE(photos.Write(QString::fromUtf8(root + name)));
        }
        for (const QByteArray& name : tree.others) {
            makeParent(name);
            // Raw open lets damaged files keep names that are not UTF-8, such as
            // "bad\xff\xfe.zip".
            const int fd = ::open((root + name).constData(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0);
            // The content is 14 bytes that no archive reader accepts.
            ASSERT_EQ(::write(fd, "not an archive", 14), 14);
            ::close(fd);
        }

        const CliResult result = RunCli({ "scan", dir.path(), "--json" });
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
        // The output must first parse, or the equality check below would compare against an empty
        // document.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        // The streamed output must match QJsonDocument's indented text byte for byte. That
        // includes how it escapes quotes, backslashes, control characters and non-ASCII names.
        EXPECT_EQ(result.out, document.toJson(QJsonDocument::Indented));
        const QJsonObject object = document.object();
        EXPECT_EQ(object["archives"].toArray().size(), tree.archives);
        // Each damaged file appears in the invalid list.
        EXPECT_EQ(object["invalid"].toArray().size(), qsizetype(tree.others.size()));
        EXPECT_EQ(object["source"].toString(), dir.path());
        // Each listed path must name a real file, so the reported text leads back to the archive.
        for (const QJsonValue& archive : object["archives"].toArray())
            EXPECT_TRUE(QFile::exists(archive["path"].toString()))
                << archive["path"].toString().toStdString();
        // QTemporaryDir cannot remove names that are not UTF-8.
        for (const auto* names : { &tree.zips, &tree.others })
            for (const QByteArray& name : *names)
                ::unlink((root + name).constData());
    }
}

// A listing that cannot be written out is no success, as table or as JSON.
TEST_F(CliScanTest, OutputThatCannotBeWrittenExitsOne)
{
    // Writing to /dev/full always fails with "No space left on device", which lets the test force
    // an output failure.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "needs /dev/full";
    for (const QStringList& arguments :
        { QStringList { "scan", m_dir.path() }, QStringList { "scan", m_dir.path(), "--json" } }) {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(PICTROVE_CLI_PATH), arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        // Both the table and the JSON must turn a failed write into exit code 1.
        EXPECT_EQ(process.exitCode(), 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(process.readAllStandardError().contains("cannot write the output"));
    }
}

// A report that cannot be written stops the command before it does anything.
TEST_F(CliScanTest, AReportThatCannotBeWrittenExitsOneFirst)
{
    // The report goes into a folder that does not exist. Both a scan and an unpack with deletion
    // enabled must stop there.
    for (const QStringList& command : { QStringList { "scan" }, QStringList { "unpack", "--yes" } }) {
        const CliResult result = RunCli(command
            + QStringList { m_dir.path(), "--set", "ExtractTo=1", "--set", "AfterExtraction=1", "--report",
                m_dir.filePath("missing/report.txt") });
        EXPECT_EQ(result.exitCode, 1) << command.join(' ').toStdString();
        // The message names the report path and gives the system's error text after a colon.
        EXPECT_TRUE(result.err.contains("cannot write the report "
            + QFile::encodeName(m_dir.filePath("missing/report.txt")) + ": No such file or directory"))
            << result.err.toStdString();
        // Nothing is printed, the archive is still there, and no Trip folder was extracted. This
        // shows the report is checked before any work starts.
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(QFile::exists(m_dir.filePath("trip.zip")));
        EXPECT_FALSE(QFile::exists(m_dir.filePath("Trip")));
    }
}

// Every usage error exits with 2, and standard error holds the given fragment of its message.
TEST(CliScan, UsageErrorsExitWithTwo)
{
    struct Case
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        { {}, "Usage" },
        { { "scan" }, "needs a FOLDER" },
        { { "scan", "/no/such/folder" }, "cannot read the folder" },
        { { "scan", "/tmp", "--set", "NoSuchSetting=1" }, "no setting named" },
        { { "scan", "/tmp", "--set", "ValidationLevel=high" }, "takes a whole number" },
        { { "scan", "/tmp", "--set", "AfterExtraction=7" },
            "AfterExtraction takes 0 (Do Nothing), 1 (Delete Archive (Permanently delete)) or 2 (Delete "
            "Archive (Move to Trash)), not \"7\"" },
        { { "scan", "/tmp", "--set", "ValidationLevel=-1" }, "ValidationLevel takes 0 (" },
        { { "scan", "/tmp", "--frobnicate" }, "unknown option" },
        { { "explode", "/tmp" }, "unknown command" },
    };
    for (const Case& c : cases) {
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
}

} // namespace

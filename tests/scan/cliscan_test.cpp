/*
 * Runs the command-line program built at PICTROVE_CLI_PATH as a child process and checks its scan
 * command. It checks the shape of the JSON output, the table and report output, and that usage
 * errors exit with 2 and a message on stderr. The fixture folder holds one valid zip with two
 * photos and one .zip file that is not an archive, so every scan of it sees one archive and one
 * invalid file. RunCli collects the exit code and both output streams into a CliResult for the
 * assertions.
 */
#include "fixtures/zipbuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

CliResult RunCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(PICTROVE_CLI_PATH), arguments);
    // Waits at most 60 seconds, then reads stdout and stderr in full only after the wait.
    process.waitForFinished(60000);
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

class CliScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZipBuilder photos;
        photos.File("Trip/1.jpg", "jpeg bytes");
        photos.File("Trip/2.jpg", "jpeg bytes");
        // Each entry holds the ten bytes of "jpeg bytes", which is where the 20 photo bytes
        // checked below come from.
        ASSERT_TRUE(photos.Write(m_dir.filePath("trip.zip")));
        // The file has a .zip name but no zip content, so the scan lists it under "invalid" rather
        // than "archives".
        ASSERT_TRUE(WriteFileBytes(m_dir.filePath("broken.zip"), "not a zip at all"));
    }
    QTemporaryDir m_dir;
};

TEST_F(CliScanTest, JsonHasTheDocumentedKeysAndTypes)
{
    const CliResult result = RunCli({ "scan", m_dir.path(), "--json" });
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject document = QJsonDocument::fromJson(result.out).object();
    // QJsonObject::keys returns the keys sorted, so this list is alphabetical and says nothing
    // about their order in the output.
    EXPECT_EQ(QStringList(document.keys()),
        (QStringList { "archives", "invalid", "rarCount", "skipped", "source", "totalSize", "zipCount" }));
    EXPECT_EQ(document["source"].toString(), m_dir.path());
    EXPECT_EQ(document["zipCount"].toInt(), 1);
    EXPECT_EQ(document["invalid"].toArray().first().toString(), m_dir.filePath("broken.zip"));

    const QJsonObject archive = document["archives"].toArray().first().toObject();
    EXPECT_EQ(QStringList(archive.keys()),
        (QStringList { "autoMerge", "created", "extractTo", "folders", "mergeFolders", "mergeMatched", "path",
            "photoBytes", "photoPackedBytes", "photos", "size", "type" }));
    EXPECT_EQ(archive["type"].toString(), "zip");
    EXPECT_EQ(archive["photos"].toInt(), 2);
    // 2 photos × 10 bytes each = 20.
    EXPECT_EQ(archive["photoBytes"].toInteger(), 20);
    EXPECT_EQ(archive["extractTo"].toInt(), 1);
    EXPECT_TRUE(archive["mergeMatched"].isBool());
    // The size is the archive's size on disk, compared with the written file rather than with a
    // fixed number.
    EXPECT_EQ(archive["size"].toInteger(), QFileInfo(m_dir.filePath("trip.zip")).size());
}

TEST_F(CliScanTest, TableShowsTheListColumnsAndWritesTheReport)
{
    const QString report = m_dir.filePath("report.txt");
    const CliResult result
        = RunCli({ "scan", m_dir.path(), "--set", "DisplayArchiveNameAs=0", "--report", report });
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString out = QString::fromUtf8(result.out);
    EXPECT_TRUE(out.startsWith("Archive (Full Pathname)")) << out.toStdString();
    EXPECT_TRUE(out.contains("Zeziz Edaridezoz™"));
    EXPECT_TRUE(out.contains(m_dir.filePath("trip.zip")));
    EXPECT_TRUE(out.contains("Extract to Here"));
    // The invalid file must appear on the line right after its heading, indented by two spaces.
    EXPECT_TRUE(out.contains("Invalid Archive Files:\n  " + m_dir.filePath("broken.zip")));
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Valid Archive Files:"));
}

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
            "AfterExtraction takes 0 (Do Nothing), 1 (Delete Archive (Permanentely delete)) or 2 (Delete "
            "Archive (Move to Trash)), not \"7\"" },
        { { "scan", "/tmp", "--set", "ValidationLevel=-1" }, "ValidationLevel takes 0 (" },
        { { "scan", "/tmp", "--frobnicate" }, "unknown option" },
        { { "explode", "/tmp" }, "unknown command" },
    };
    // Each case is a separate run. The message only has to be a substring of stderr, so the long
    // AfterExtraction text pins the exact wording, while the others pin a fragment.
    for (const Case& c : cases) {
        const CliResult result = RunCli(c.arguments);
        // The joined arguments name the failing case in the test output.
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures/imagebuilder.h"
#include "fixtures/testenvironment.h"
#include "fixtures/zipbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct CliResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // Parses standard output as JSON. Output that is not JSON gives an empty object, so lookups on
    // it give default values.
    QJsonObject Json() const { return QJsonDocument::fromJson(out).object(); }
};

// With outputFile, standard output goes to that file.
CliResult RunCli(const QStringList& arguments, const QString& outputFile = QString())
{
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(PICTROVE_CLI_PATH), arguments);
    // Closing standard input at once means any question the program asks reads end of input
    // instead of waiting.
    process.closeWriteChannel();
    // -1 means no timeout, because unpack runs can take longer than a scan.
    process.waitForFinished(-1);
    CliResult result;
    // A run that crashed or was killed reports -1, so it cannot pass for a real exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

class CliUnpackTest : public ::testing::Test
{
protected:
    // An archive of JPEG photos at its root; truncated ones are damaged.
    QString MakeArchive(const QString& name, const QStringList& photos, const QStringList& truncated = {})
    {
        ZipBuilder zip;
        // Every photo in the archive gets the same data.
        const QByteArray jpeg = MakePhotoData("jpeg");
        for (const QString& photo : photos)
            zip.File(photo, jpeg);
        for (const QString& photo : truncated)
            zip.File(photo, Truncated(jpeg, 0.5));
        const QString path = m_dir.filePath(name);
        // EXPECT rather than ASSERT, because this helper returns a value and ASSERT can only be
        // used in functions that return void.
        EXPECT_TRUE(zip.Write(path));
        return path;
    }

    // The unpack command over the folder with settings that extract beside
    // each archive, and the extra arguments.
    CliResult Unpack(const QStringList& extra)
    {
        // The extra arguments are appended after the fixed ones. Every run through this helper
        // uses JSON output and ExtractTo=1.
        return RunCli(QStringList { "unpack", m_dir.path(), "--json", "--set", "ExtractTo=1" } + extra);
    }

    QTemporaryDir m_dir;
};

// Matches by path suffix with a leading slash, so "a.zip" does not match "ba.zip". If no archive
// matches, it returns an empty object, whose fields read as defaults.
QJsonObject ArchiveNamed(const QJsonObject& json, const QString& name)
{
    for (const QJsonValue& archive : json["archives"].toArray()) {
        if (archive["path"].toString().endsWith("/" + name))
            return archive.toObject();
    }
    return {};
}

TEST_F(CliUnpackTest, UsageErrorsExitWithTwo)
{
    const QString folder = m_dir.path();
    for (const QStringList& arguments :
        { QStringList { "unpack" }, QStringList { "unpack", folder + "/missing" },
            QStringList { "unpack", folder, "--set", "NoSuchSetting=1" },
            QStringList { "unpack", folder, "--set", "ValidationLevel=high" },
            QStringList { "unpack", folder, "--set", "AfterExtraction=3" },
            QStringList { "unpack", folder, "--set", "WhenToDelete=-1" },
            QStringList { "unpack", folder, "--bogus" } }) {
        // Each case is a missing folder, an unknown or non-numeric setting, an out-of-range value,
        // or an unknown option, and each must exit with 2.
        EXPECT_EQ(RunCli(arguments).exitCode, 2) << arguments.join(' ').toStdString();
    }
}

TEST_F(CliUnpackTest, EveryPhotoWrittenExitsZero)
{
    MakeArchive("holiday.zip", { "1.jpg", "2.jpg" });
    const CliResult result = Unpack({});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject archive = ArchiveNamed(result.Json(), "holiday.zip");
    EXPECT_EQ(archive["result"].toString(), "extracted");
    EXPECT_EQ(archive["photosExtracted"].toInt(), 2);
    // With no AfterExtraction setting, the archive stays and removed is false.
    EXPECT_EQ(archive["removed"].toBool(), false);
    EXPECT_EQ(result.Json()["processed"].toInt(), 1);
    // ExtractTo=1 puts the photos beside the archive, in the same folder.
    EXPECT_TRUE(QFile::exists(m_dir.filePath("1.jpg")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("holiday.zip")));
}

// The printed result is the command's answer: one that cannot be written is
// no success, dry run or not, as table or as JSON.
TEST_F(CliUnpackTest, OutputThatCannotBeWrittenExitsOne)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "needs /dev/full";
    const QString archive = MakeArchive("holiday.zip", { "1.jpg", "2.jpg" });
    const QStringList base { "unpack", m_dir.path(), "--set", "ExtractTo=1" };
    // The real run last: it extracts the photos.
    for (const QStringList& extra :
        { QStringList { "--dry-run", "--json" }, QStringList { "--dry-run" }, QStringList { "--json" } }) {
        // The dry runs come first. The real run writes 1.jpg, which would change what a later dry
        // run plans and would break the file-existence check.
        const bool dryRun = extra.contains("--dry-run");
        if (dryRun) {
            // A dry run with output that can be written must succeed, so the exit code 1 below
            // comes only from the failed write.
            const CliResult written = RunCli(base + extra);
            EXPECT_EQ(written.exitCode, 0) << extra.join(' ').toStdString() << written.err.toStdString();
        }
        // Standard output goes to /dev/full, where every write fails.
        const CliResult full = RunCli(base + extra, QStringLiteral("/dev/full"));
        EXPECT_EQ(full.exitCode, 1) << extra.join(' ').toStdString();
        EXPECT_TRUE(full.err.contains("cannot write the output: No space left on device"))
            << full.err.toStdString();
        // Only the real run writes photos, even when its output cannot be written.
        EXPECT_EQ(QFile::exists(m_dir.filePath("1.jpg")), !dryRun) << extra.join(' ').toStdString();
    }
    // The photos themselves were written whole.
    QFile photo(m_dir.filePath("2.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    EXPECT_EQ(photo.readAll(), MakePhotoData("jpeg"));
    // With no AfterExtraction setting, the archive stays.
    EXPECT_TRUE(QFile::exists(archive));
}

TEST_F(CliUnpackTest, FailedPhotoExitsOneAndItsArchiveStays)
{
    MakeArchive("good.zip", { "1.jpg" });
    // bad.zip holds one good photo and one cut one. ValidationLevel=2 flags the cut photo.
    MakeArchive("bad.zip", { "2.jpg" }, { "3.jpg" });
    const CliResult result = Unpack(
        { "--set", "ValidationLevel=2", "--set", "AfterExtraction=1", "--set", "WhenToDelete=0", "--yes" });
    // One failed photo makes the whole run exit 1. Even so, good.zip is deleted archive by archive
    // (WhenToDelete=0), while bad.zip is kept.
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    const QJsonObject bad = ArchiveNamed(result.Json(), "bad.zip");
    EXPECT_EQ(bad["result"].toString(), "errors");
    const QJsonArray errors = bad["errors"].toArray();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0]["message"].toString(), "Image is invalid (damaged or corrupted)");
    // targetPath is where the failed photo would have been written.
    EXPECT_EQ(errors[0]["targetPath"].toString(), m_dir.filePath("3.jpg"));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("bad.zip")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("good.zip")));
    EXPECT_TRUE(ArchiveNamed(result.Json(), "good.zip")["removed"].toBool());
}

// The user's own photo of the same name stays; the archive's goes beside it,
// and the JSON and the report name the file it was written as. Every photo is
// safely on disk, so the archive goes whether archives are deleted one by one
// or after all of them.
TEST_F(CliUnpackTest, APhotoBesideAnExistingFileIsNamedInTheResults)
{
    // The user's own file of the same name, whose content must survive both passes.
    ASSERT_TRUE(WriteFileBytes(m_dir.filePath("IMG_0001.JPG"), "my own photo"));
    for (const char* when : { "WhenToDelete=0", "WhenToDelete=1" }) {
        // The first pass leaves "IMG_0001 (2).JPG" behind. Without removing it, the second pass
        // would write a " (3)" name instead.
        QFile::remove(m_dir.filePath("IMG_0001 (2).JPG"));
        // The archive is made again on each pass, because the previous pass deleted it.
        const QString archive = MakeArchive("trip.zip", { "IMG_0001.JPG" });
        QTemporaryDir reports;
        const QString report = reports.filePath("unpack.txt");
        const CliResult result
            = Unpack({ "--set", "AfterExtraction=1", "--set", when, "--yes", "--report", report });
        EXPECT_EQ(result.exitCode, 0) << when << result.err.toStdString();
        const QJsonObject trip = ArchiveNamed(result.Json(), "trip.zip");
        EXPECT_EQ(trip["result"].toString(), "extracted") << when;
        EXPECT_EQ(trip["photosExtracted"].toInt(), 1) << when;
        EXPECT_TRUE(trip["errors"].toArray().isEmpty()) << when;
        const QJsonArray renamed = trip["renamed"].toArray();
        ASSERT_EQ(renamed.size(), 1) << when;
        // targetPath is the name the entry asked for, and writtenAs is the name it was actually
        // given.
        EXPECT_EQ(renamed[0]["targetPath"].toString(), m_dir.filePath("IMG_0001.JPG"));
        EXPECT_EQ(renamed[0]["writtenAs"].toString(), m_dir.filePath("IMG_0001 (2).JPG"));
        QFile own(m_dir.filePath("IMG_0001.JPG"));
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(own.readAll(), "my own photo") << when;
        EXPECT_EQ(QFileInfo(m_dir.filePath("IMG_0001 (2).JPG")).size(), MakePhotoData("jpeg").size()) << when;
        EXPECT_FALSE(QFile::exists(archive)) << when;
        EXPECT_TRUE(trip["removed"].toBool()) << when;
        QFile text(report);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        // The report uses CRLF line ends and gives the new name on an indented arrow line.
        EXPECT_TRUE(text.readAll().contains("   -> Written as IMG_0001 (2).JPG\r\n")) << when;
    }
}

TEST_F(CliUnpackTest, UnsafeEntryIsReportedAndNothingLandsOutside)
{
    // From inner/, the entry "../escaped.jpg" would resolve into the fixture folder itself.
    QDir().mkpath(m_dir.filePath("inner"));
    ZipBuilder zip;
    zip.File("../escaped.jpg", MakePhotoData("jpeg"));
    zip.File("1.jpg", MakePhotoData("jpeg"));
    ASSERT_TRUE(zip.Write(m_dir.filePath("inner/a.zip")));
    const CliResult result = Unpack({ "--yes", "--set", "AfterExtraction=1", "--set", "WhenToDelete=1" });
    // The unsafe entry makes the run exit 1. The safe photo is still written, and the archive is
    // kept even though deletion after all archives was asked for.
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    const QJsonArray errors = ArchiveNamed(result.Json(), "a.zip")["errors"].toArray();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0]["message"].toString(), "Unsafe path in archive");
    EXPECT_FALSE(QFile::exists(m_dir.filePath("escaped.jpg")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("inner/1.jpg")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("inner/a.zip")));
}

TEST_F(CliUnpackTest, WithoutTerminalOrYesNothingIsDeleted)
{
    // Two archives, so both deletion timings have more than one archive to act on.
    MakeArchive("a.zip", { "1.jpg" });
    MakeArchive("b.zip", { "2.jpg" });
    for (const char* when : { "WhenToDelete=0", "WhenToDelete=1" }) {
        // Standard input is closed and is not a terminal. Without --yes, nothing is deleted, even
        // with ConfirmDeleteArchive=0, and the run still exits 0.
        const CliResult result
            = Unpack({ "--set", "AfterExtraction=1", "--set", when, "--set", "ConfirmDeleteArchive=0" });
        EXPECT_EQ(result.exitCode, 0) << when;
        EXPECT_TRUE(QFile::exists(m_dir.filePath("a.zip"))) << when;
        EXPECT_TRUE(QFile::exists(m_dir.filePath("b.zip"))) << when;
    }
}

TEST_F(CliUnpackTest, YesDeletesAfterAllArchives)
{
    MakeArchive("a.zip", { "1.jpg" });
    MakeArchive("b.zip", { "2.jpg" });
    // With --yes and WhenToDelete=1, both archives are deleted once all of them have been
    // unpacked.
    const CliResult result = Unpack({ "--set", "AfterExtraction=1", "--set", "WhenToDelete=1", "--yes" });
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(m_dir.filePath("a.zip")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("b.zip")));
    EXPECT_TRUE(ArchiveNamed(result.Json(), "b.zip")["removed"].toBool());
}

// Nothing outside the chosen folder is read, written or deleted: a link to a
// folder elsewhere is not followed, a link to an archive elsewhere is not
// read, a FIFO named like an archive holds nothing up; a link to an archive
// inside is read, its photos land beside it, and it stays.
TEST_F(CliUnpackTest, StaysInsideTheChosenFolder)
{
    QTemporaryDir elsewhere;
    ZipBuilder zip;
    zip.File("far.jpg", MakePhotoData("jpeg"));
    ASSERT_TRUE(zip.Write(elsewhere.filePath("far.zip")));
    // A link to a folder outside, which must not be followed.
    ASSERT_TRUE(QFile::link(elsewhere.path(), m_dir.filePath("ext")));
    // A link to an archive outside, which must be listed as skipped and not read.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("far.zip"), m_dir.filePath("out.zip")));
    ASSERT_EQ(mkfifo(QFile::encodeName(m_dir.filePath("x.rar")).constData(), 0600), 0);
    QDir().mkpath(m_dir.filePath("sub"));
    MakeArchive("sub/in.zip", { "1.jpg" });
    // The link's target is relative and resolves from the link's own folder to sub/in.zip, which
    // is inside the chosen folder.
    ASSERT_TRUE(QFile::link("sub/in.zip", m_dir.filePath("link.zip")));

    const CliResult result = Unpack({ "--set", "AfterExtraction=1", "--set", "WhenToDelete=0", "--yes" });
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    // The outside folder still holds only far.zip: nothing was extracted there and nothing was
    // deleted.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList({ "far.zip" }));
    const QJsonObject json = result.Json();
    EXPECT_EQ(json["linksNotFollowed"].toInt(), 1);
    EXPECT_EQ(json["skipped"].toArray(), QJsonArray({ m_dir.filePath("out.zip") }));
    const QJsonObject link = ArchiveNamed(json, "link.zip");
    EXPECT_EQ(link["result"].toString(), "extracted");
    EXPECT_TRUE(link["message"].toString().startsWith("Kept: the archive is a symbolic link"));
    // The link is unpacked but kept. Its photo lands beside the link, while the real sub/in.zip is
    // unpacked beside itself and deleted.
    EXPECT_TRUE(QFileInfo(m_dir.filePath("link.zip")).isSymLink());
    EXPECT_TRUE(QFile::exists(m_dir.filePath("1.jpg")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("sub/1.jpg")));
    EXPECT_TRUE(ArchiveNamed(json, "in.zip")["removed"].toBool());
    EXPECT_FALSE(QFile::exists(m_dir.filePath("sub/in.zip")));
}

TEST_F(CliUnpackTest, OnlyAndDryRun)
{
    MakeArchive("a1.zip", { "1.jpg" });
    MakeArchive("b1.zip", { "2.jpg" });
    const CliResult result
        = RunCli({ "unpack", m_dir.path(), "--set", "ExtractTo=1", "--only", "a*.zip", "--dry-run" });
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(m_dir.filePath("1.jpg").toUtf8())) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains("b1.zip"));
    // The folder holds exactly the two archives afterwards, so the dry run wrote nothing.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList({ "a1.zip", "b1.zip" }));
}

TEST_F(CliUnpackTest, DryRunTellsWhatEachPhotoMeets)
{
    // The user's own 1.jpg; a.zip's 1.jpg is written beside it, and b.zip's
    // identical 1.jpg then meets the photo a.zip would have written.
    QFile own(m_dir.filePath("1.jpg"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the user's photo");
    own.close();
    // Both entries get the same date and the same data, so the two 1.jpg entries are identical.
    const qint64 time = 1600000000;
    for (const QString name : { "a.zip", "b.zip" }) {
        ZipBuilder zip;
        zip.File("1.jpg", MakePhotoData("jpeg")).DosTime(time);
        ASSERT_TRUE(zip.Write(m_dir.filePath(name)));
    }
    const QStringList entriesBefore = QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    const CliResult json = Unpack({ "--dry-run" });
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject a = ArchiveNamed(json.Json(), "a.zip")["planned"].toArray().at(0).toObject();
    EXPECT_EQ(a["entry"].toString(), "1.jpg");
    // a.zip's photo differs from the user's 1.jpg, so it is planned under the next free name.
    EXPECT_EQ(a["destination"].toString(), m_dir.filePath("1 (2).jpg"));
    EXPECT_EQ(a["action"].toString(), "renamed");
    const QJsonObject b = ArchiveNamed(json.Json(), "b.zip")["planned"].toArray().at(0).toObject();
    // b.zip's photo is planned against the file a.zip would have written, not against the folder
    // as it is. It therefore meets an identical photo and is marked as a duplicate.
    EXPECT_EQ(b["destination"].toString(), m_dir.filePath("1 (2).jpg"));
    EXPECT_EQ(b["action"].toString(), "duplicate");

    const CliResult text = RunCli({ "unpack", m_dir.path(), "--set", "ExtractTo=1", "--dry-run" });
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(("1.jpg -> " + m_dir.filePath("1 (2).jpg") + "  (renamed").toUtf8()))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("  (duplicate")) << text.out.toStdString();
    // The folder listing is the same as before both dry runs.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), entriesBefore);
}

TEST_F(CliUnpackTest, ReportIsWritten)
{
    MakeArchive("a.zip", { "1.jpg" });
    QTemporaryDir reports;
    const QString report = reports.filePath("unpack.txt");
    EXPECT_EQ(Unpack({ "--report", report }).exitCode, 0);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The report starts with a UTF-8 byte-order mark, then a line of 120 dashes, then the title.
    // Lines end in CRLF.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" + QByteArray(120, '-') + "\r\nPictrove Report\r\n"));
    // Labels are padded so that the values start in a fixed column.
    EXPECT_TRUE(bytes.contains("Photos Extracted:             1\r\n"));
}

// The command with a pseudo-terminal as its input, so that it asks its
// questions; the test answers them or presses Ctrl-C.
class TerminalSession
{
public:
    explicit TerminalSession(const QStringList& arguments)
    {
        // If no pseudo-terminal can be opened, the session starts no process and Opened returns
        // false.
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) {
            m_master = -1;
            return;
        }
        const int slave = m_slave;
        // The modifier runs in the child before the program starts, so that its standard input is
        // the terminal side of the pair.
        m_process.setChildProcessModifier([slave] { dup2(slave, STDIN_FILENO); });
        // Prompts are written to standard error, so waitForReadyRead has to watch that channel.
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(QStringLiteral(PICTROVE_CLI_PATH), arguments);
        // The parent drops its copy of the terminal side, so only the child holds it.
        close(m_slave);
    }
    ~TerminalSession()
    {
        if (m_master >= 0)
            close(m_master);
    }
    // False where the system gives no pseudo-terminal (a chroot without /dev/pts).
    bool Opened() const { return m_master >= 0; }

    // Waits until the error output holds text (the question's prompt).
    void WaitForPrompt(const QByteArray& text)
    {
        // Prompts can arrive in pieces, so the text gathers in m_err until the wanted part
        // appears. The loop also stops if the program exits first, so it cannot wait forever.
        while (!m_err.contains(text) && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(-1);
            m_err += m_process.readAllStandardError();
        }
    }
    void Type(const QByteArray& line)
    {
        // Writing to the master side delivers the line to the program as typed input.
        ASSERT_EQ(write(m_master, line.constData(), line.size()), line.size());
    }
    // Never kill(0, ...): that would reach the test's own process group.
    void Interrupt()
    {
        // processId is 0 when the program is not running. The check keeps that 0 from reaching
        // kill.
        const qint64 pid = m_process.processId();
        if (pid > 0)
            kill(pid_t(pid), SIGINT);
    }
    int Finish()
    {
        m_process.waitForFinished(-1);
        // A program that ends on a signal without handling it counts as -1, not as an exit code.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    const QByteArray& Err() const { return m_err; }

private:
    int m_master = -1;
    int m_slave = -1;
    QProcess m_process;
    QByteArray m_err;
};

TEST_F(CliUnpackTest, YesToAllOnTheTerminal)
{
    MakeArchive("a.zip", { "1.jpg" });
    MakeArchive("b.zip", { "2.jpg" });
    TerminalSession session({ "unpack", m_dir.path(), "--set", "ExtractTo=1", "--set", "AfterExtraction=1",
        "--set", "WhenToDelete=0", "--set", "ConfirmDeleteArchive=1" });
    if (!session.Opened())
        GTEST_SKIP() << "no pseudo-terminal can be opened here (is /dev/pts mounted?)";
    // The first question is about a.zip. Answering "a" at that point must also cover b.zip.
    session.WaitForPrompt("yes to [a]ll");
    ASSERT_TRUE(session.Err().contains("Are you sure you want to delete the archive 'a.zip'?"));
    session.Type("a\n");
    EXPECT_EQ(session.Finish(), 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("a.zip")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("b.zip")));
}

TEST_F(CliUnpackTest, CtrlCAtAQuestionStopsWithoutDeleting)
{
    MakeArchive("a.zip", { "1.jpg" });
    MakeArchive("b.zip", { "2.jpg" });
    TerminalSession session({ "unpack", m_dir.path(), "--set", "ExtractTo=1", "--set", "AfterExtraction=1",
        "--set", "WhenToDelete=0", "--set", "ConfirmDeleteArchive=1" });
    if (!session.Opened())
        GTEST_SKIP() << "no pseudo-terminal can be opened here (is /dev/pts mounted?)";
    session.WaitForPrompt("yes to [a]ll");
    ASSERT_TRUE(session.Err().contains("yes to [a]ll"));
    // SIGINT goes only to the program, while it waits at the first question.
    session.Interrupt();
    // 130 is 128 plus the number of SIGINT, the usual exit status for a program stopped by Ctrl-C.
    EXPECT_EQ(session.Finish(), 130);
    EXPECT_TRUE(QFile::exists(m_dir.filePath("a.zip")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath("b.zip")));
    // 2.jpg is missing, so b.zip was never unpacked: the run stopped at the question.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("2.jpg")));
}

// Names a Japanese Windows stored in its code page, without the UTF-8 flag,
// are written in their own letters, not read as CP437.
TEST_F(CliUnpackTest, LegacyCodePageNamesAreWrittenInTheirOwnLetters)
{
    SKIP_WITHOUT_CORPUS("unpacking a ZIP with CP932 names");
    ASSERT_TRUE(QFile::copy(
        CorpusFolder() + "/zip/test_read_format_zip_filename_cp932.zip", m_dir.filePath("japanese.zip")));
    // OtherTypes=*.txt makes the .txt entries in this archive count as files to extract.
    const CliResult result = Unpack({ "--set", "OtherTypes=*.txt" });
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    // Gathers the content of the file under that name both beside the archive and in a "japanese"
    // subfolder. The test then accepts either place, but the file must be found exactly once.
    const auto contents = [&](const QString& name) {
        QStringList found;
        for (const QString& path : { m_dir.filePath(name), m_dir.filePath("japanese/" + name) }) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                found << QString::fromLatin1(file.readAll());
        }
        return found;
    };
    EXPECT_EQ(contents(QString::fromUtf8("表だよ/漢字.txt")), QStringList { "kanji" });
    EXPECT_EQ(contents(QString::fromUtf8("表だよ/一覧表.txt")), QStringList { "Hello" });
}

// The NameEncoding setting reads every legacy name in the code page it names,
// whatever detection would say; a name it does not know is refused.
TEST_F(CliUnpackTest, NameEncodingSettingOverridesDetection)
{
    SKIP_WITHOUT_CORPUS("the NameEncoding setting on a ZIP with CP932 names");
    const QString archive = m_dir.filePath("japanese.zip");
    ASSERT_TRUE(QFile::copy(CorpusFolder() + "/zip/test_read_format_zip_filename_cp932.zip", archive));
    // An encoding name the program does not know is refused with a non-zero exit before anything
    // happens, and the archive stays.
    const CliResult refused = Unpack({ "--set", "NameEncoding=KLINGON" });
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains("NameEncoding takes")) << refused.err.toStdString();
    EXPECT_TRUE(QFile::exists(archive));

    // Read as CP437, the second byte of "表" is "\\", a separator: one name
    // becomes a hidden ".txt" that stays in the archive, which is kept.
    const CliResult result = Unpack({ "--set", "OtherTypes=*.txt", "--set", "NameEncoding=cp437" });
    // Under cp437, one name cannot be extracted, so the run exits 1 and the archive is kept.
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString() << result.out.toStdString();
    EXPECT_TRUE(QFile::exists(archive));
    const QString name = QString::fromUtf8("ò/é╛éµ/è┐ÄÜ.txt");
    // A name as cp437 reads it must exist beside the archive or in the "japanese" subfolder.
    EXPECT_TRUE(QFile::exists(m_dir.filePath(name)) || QFile::exists(m_dir.filePath("japanese/" + name)));
    // The name as CP932 reads it must not appear, so the setting did override detection.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QString::fromUtf8("表だよ/漢字.txt"))));
}

} // namespace

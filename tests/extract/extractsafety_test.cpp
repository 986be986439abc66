// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"

#include "extract/photofilewriter.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/rar4writer.h"
#include "fixtures/zipbuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using Safety = ExtractTest;

QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& c : data)
        c = char(generator.bounded(256));
    return data;
}

// The refusals of a record, by file name.
QMap<QString, int> Refusals(const CXArchiveFile& record)
{
    QMap<QString, int> refusals;
    for (const CXArchiveItem& item : record.GetResults())
        refusals.insert(item.targetPath, item.refusal);
    return refusals;
}

TEST_P(Safety, RefusesNamesThatLeaveTheFolder)
{
    const QString absolute = m_dir.path() + "/abs/x.jpg";
    for (int autoMerge : { 0, 1 }) {
        const QString path = WriteArchive("set",
            {
                { "../up.jpg", "up" },
                { absolute, "abs" },
                { ".. /dotted.jpg", "dotted" },
                { "ok.jpg", "ok" },
            });
        CXArchiveFile record = Record(path, 1, autoMerge);
        EXPECT_FALSE(Extract(record));
        EXPECT_EQ(record.GetErrorCount(), 3);
        // Merged, ".. /dotted.jpg" is just dotted.jpg in the folder, but ".. "
        // is still a hidden folder in the archive.
        for (const CXArchiveItem& item : record.GetResults()) {
            const bool dotted = item.fileName == QLatin1String("dotted.jpg");
            EXPECT_EQ(item.refusal, autoMerge && dotted ? kRefusedHidden : kRefusedUnsafePath)
                << item.targetPath.toStdString();
            EXPECT_EQ(item.saved, 0);
            EXPECT_EQ(item.hasErrorCode, 0);
        }
        EXPECT_EQ(FilesBelow(Folder()), QStringList({ "ok.jpg" }));
        // Nothing beside or above the archive's folder.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({ "photos" }));
        QFile::remove(PathIn("ok.jpg"));
        QFile::remove(PathIn("dotted.jpg"));
    }
}

// A link at the destination is an existing file that is not the photo: it is
// neither followed nor replaced, even with Overwrite Photos on; the photo is
// written beside it.
TEST_P(Safety, NeverFollowsOrReplacesALinkAtTheDestination)
{
    const QString outside = m_dir.filePath("outside.jpg");
    ASSERT_TRUE(WriteBytesToFile(outside, "keep me"));
    ASSERT_TRUE(QFile::link(outside, PathIn("a.jpg")));
    m_settings->SetOverwritePhotos(true);
    CXArchiveFile record = Record(WriteArchive("set", { { "a.jpg", "photo" }, { "b.jpg", "bb" } }));
    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(ReadFile(outside), "keep me");
    EXPECT_TRUE(QFileInfo(PathIn("a.jpg")).isSymLink());
    EXPECT_EQ(ReadFile(PathIn("a (2).jpg")), "photo");
    EXPECT_EQ(ReadFile(PathIn("b.jpg")), "bb");
    ASSERT_EQ(record.GetResults().size(), 1);
    EXPECT_EQ(record.GetResults().first().writtenAs, PathIn("a (2).jpg"));
    EXPECT_EQ(record.GetErrorCount(), 0);
}

TEST_P(Safety, NeverFollowsALinkOnTheWay)
{
    const QString outside = m_dir.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(outside, PathIn("trip")));
    ASSERT_TRUE(QFile::link(outside, PathIn("Sub")));
    CXArchiveFile inNewFolder
        = Record(WriteArchive("trip", { { "a.jpg", "aa" }, { "Deep/b.jpg", "bb" } }), 2);
    EXPECT_FALSE(Extract(inNewFolder));
    EXPECT_EQ(Refusals(inNewFolder),
        (QMap<QString, int>({ { PathIn("trip/a.jpg"), kRefusedSymbolicLink },
            { PathIn("trip/Deep/b.jpg"), kRefusedSymbolicLink } })));
    CXArchiveFile here = Record(WriteArchive("here", { { "Sub/c.jpg", "cc" } }), 1);
    EXPECT_FALSE(Extract(here));
    EXPECT_EQ(Refusals(here), (QMap<QString, int>({ { PathIn("Sub/c.jpg"), kRefusedSymbolicLink } })));
    EXPECT_TRUE(QDir(outside).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Root may write anywhere, so the folder that cannot be made stands where a
// regular file already is.
TEST_P(Safety, RecordsEachPhotoThatCannotBeWrittenAndGoesOn)
{
    ASSERT_TRUE(WriteBytesToFile(PathIn("trip"), "a file, not a folder"));
    CXArchiveFile record = Record(WriteArchive("trip", { { "a.jpg", "aa" }, { "b.jpg", "bb" } }), 2);
    EXPECT_FALSE(Extract(record));
    ASSERT_EQ(record.GetResults().size(), 2);
    for (const CXArchiveItem& item : record.GetResults()) {
        EXPECT_EQ(item.saved, 0);
        EXPECT_EQ(item.refusal, kRefusedNone);
        // ZIP keeps the cause ("Not a directory."); RAR records none.
        EXPECT_EQ(item.errorCode, Format() == ArchiveFormat::Zip ? 20 : 0);
        EXPECT_EQ(item.hasErrorCode, Format() == ArchiveFormat::Zip ? 1 : 0);
    }
    EXPECT_EQ(record.GetErrorCount(), 2);
    EXPECT_EQ(ReadFile(PathIn("trip")), "a file, not a folder");
}

// A stored entry whose data no longer matches its CRC: libzip finds it (cause
// code 202); libarchive 3.6 does not check stored RAR 4 data, the extraction
// does.
TEST_P(Safety, ADamagedEntryIsRecordedWhateverTheLevelAndTheOthersAreExtracted)
{
    m_settings->SetValidationLevel(Validation::Exists);
    const QByteArray marked(4000, 'Q');
    const QString path = WriteArchive("set", { { "a.jpg", marked }, { "b.jpg", "bb" } });
    QByteArray bytes = ReadFile(path);
    const qsizetype at = bytes.indexOf(marked);
    ASSERT_GE(at, 0);
    bytes[at + 100] = 'X';
    ASSERT_TRUE(WriteBytesToFile(path, bytes));

    CXArchiveFile record = Record(path);
    EXPECT_FALSE(Extract(record));
    ASSERT_EQ(record.GetResults().size(), 1);
    const CXArchiveItem& item = record.GetResults().first();
    EXPECT_EQ(item.fileName, "a.jpg");
    EXPECT_EQ(item.saved, 0);
    // Both readers check the data against its CRC-32 themselves.
    EXPECT_EQ(item.errorCode, 202); // "Crc is mismatched."
    EXPECT_EQ(item.refusal, kRefusedNone);
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "b.jpg" }));
    EXPECT_EQ(ReadFile(PathIn("b.jpg")), "bb");
}

TEST_P(Safety, AFullFileSystemFailsOnlyThePhotoThatDoesNotFit)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const QByteArray target = QFile::encodeName(Folder());
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here: " << strerror(errno);
    const QByteArray big = RandomBytes(300 * 1024, 7);
    CXArchiveFile record
        = Record(WriteArchive("set", { { "big.jpg", big }, { "small.jpg", "small photo" } }));
    const bool result = Extract(record);
    const QStringList files = FilesBelow(Folder());
    const QByteArray small = ReadFile(PathIn("small.jpg"));
    ::umount2(target.constData(), MNT_DETACH);

    EXPECT_FALSE(result);
    ASSERT_EQ(record.GetResults().size(), 1);
    const CXArchiveItem& item = record.GetResults().first();
    EXPECT_EQ(item.fileName, "big.jpg");
    EXPECT_EQ(item.errorCode, Format() == ArchiveFormat::Zip ? 28 : 0); // "No space left on device."
    EXPECT_EQ(files, QStringList({ "small.jpg" }));
    EXPECT_EQ(small, "small photo");
}

// The kill test runs this program again with only this test: it extracts the
// archive it is given and dies half-way through a photo, once its writer has
// written the given number of bytes of one photo.
constexpr char kChildArchive[] = "PICTROVE_KILL_TEST_ARCHIVE";
constexpr char kChildKillAfterBytes[] = "PICTROVE_KILL_TEST_BYTES";

class KillingWriter : public PhotoFileWriter
{
public:
    explicit KillingWriter(qint64 limit)
        : m_limit(limit)
    {
    }
    bool Write(const char* data, qsizetype size, int& errorNumber) override
    {
        const bool written = PhotoFileWriter::Write(data, size, errorNumber);
        if (Written() >= m_limit)
            std::raise(SIGKILL);
        return written;
    }

private:
    qint64 m_limit;
};

TEST(ExtractKillChild, ExtractsTheArchiveTheKillTestNames)
{
    const QString path = qEnvironmentVariable(kChildArchive);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the kill test only";
    QTemporaryDir store;
    CXSettingsPaths paths;
    paths.storeFile = store.filePath("settings.conf");
    CXSettings settings(paths, CXSettings::Access::ReadOnly);
    settings.SetExtractTo(ExtractTarget::Here);
    ExtractionContext context;
    context.options = ExtractionOptionsFrom(settings);
    context.photoExtensions = ".jpg;";
    const qint64 limit = qEnvironmentVariable(kChildKillAfterBytes).toLongLong();
    context.makeWriter = [limit] { return std::make_unique<KillingWriter>(limit); };
    CXArchiveFile record(path);
    std::atomic<int> running { 1 };
    ExtractArchive(context, record, running);
}

TEST_P(Safety, AKilledRunLeavesNoPartialPhotoAndARerunCompletes)
{
    const QByteArray big = RandomBytes(200 * 1024, 11);
    const QString path = WriteArchive("set", { { "a.jpg", "first" }, { "b.jpg", big }, { "c.jpg", "last" } });
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildArchive, path);
    environment.insert(kChildKillAfterBytes, "100000");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=ExtractKillChild.*" });
    ASSERT_TRUE(child.waitForStarted(60000));
    const QString deadPid = QString::number(child.processId());
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "a.jpg" }));

    // What a kill at another moment leaves: a temporary photo named but not
    // yet renamed, and an archive file staged for deletion. Those of a
    // process that still runs (this one) stay.
    const QString livePid = QString::number(QCoreApplication::applicationPid());
    const QString deadPart = ".pictrove-" + deadPid + "-3.part";
    const QString livePart = ".pictrove-" + livePid + "-3.part";
    const QString staged = ".old.jpg.pictrove-" + deadPid + "-delete";
    for (const QString& name : { deadPart, livePart, staged })
        ASSERT_TRUE(WriteBytesToFile(PathIn(name), "left by " + name.toUtf8()));

    CXArchiveFile record = Record(path);
    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(record.GetDuplicatesSkipped(), 1);
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ livePart, "a.jpg", "b.jpg", "c.jpg", "old.jpg" }));
    EXPECT_EQ(ReadFile(PathIn("b.jpg")), big);
    EXPECT_EQ(ReadFile(PathIn("old.jpg")), "left by " + staged.toUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Safety, ::testing::Values(ArchiveFormat::Zip, ArchiveFormat::Rar), FormatName);

} // namespace

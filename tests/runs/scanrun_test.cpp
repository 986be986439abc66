// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/scanrun.h"

#include "catalogue/cxarchivefile.h"
#include "catalogue/cxarchivelist.h"
#include "imaging/codeccatalogue.h"
#include "runs/runobserver.h"
#include "search/foldersearch.h"
#include "settings/cxsettings.h"

#include "fixtures/rar4writer.h"
#include "fixtures/rawzip.h"
#include "fixtures/testenvironment.h"
#include "fixtures/zipbuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <future>
#include <mutex>

namespace {

// Records what the worker reports; ScanFolder can be held to stop the worker
// in the middle of an archive.
class RecordingObserver : public RunObserver
{
public:
    // Records the main status line only; texts sent for other lines are dropped. The lock is there
    // because the tests read these lists from their own thread while the scan may call the
    // observer from its worker.
    void StatusText(int which, const QString& text) override
    {
        std::lock_guard lock(m_lock);
        if (which == kStatusMainText)
            mainTexts << text;
    }
    void StatusState(int state) override
    {
        std::lock_guard lock(m_lock);
        // Every state is kept in order, so a test can check the last one reported, such as
        // kStateReady after a stop.
        states.push_back(state);
        // A std::promise can be set only once, so each test may reach the paused state at most
        // once; a second kStatePaused here would throw.
        if (state == kStatePaused)
            m_held.set_value();
    }
    void ScanFolder(const QString& folder) override
    {
        {
            std::lock_guard lock(m_lock);
            folders << folder;
        }
        // exchange(false) makes only the first folder notice hold. The lock is released before the
        // wait, so callbacks from other threads are not blocked while the worker sits here until
        // Release().
        if (holdFirstArchive.exchange(false)) {
            m_inside.set_value();
            m_release.get_future().wait();
        }
    }

    // records is the whole list so far and from is the first new index, so each batch holds only
    // the records added since the last call. batchesAfterEnd adds the number of completed scans at
    // the time of each call: it stays 0 only while every batch comes before the finished signal.
    void ArchivesRead(const std::vector<CXArchiveFile>& records, std::size_t from) override
    {
        std::lock_guard lock(m_lock);
        QStringList batch;
        for (std::size_t i = from; i < records.size(); ++i)
            batch << records[i].GetPath();
        batches << batch;
        batchesAfterEnd += finished;
    }

    // Each of these can be used once per test, because get_future may be called only once on a
    // promise.
    void WaitUntilHeld() { m_held.get_future().wait(); }
    void WaitUntilInside() { m_inside.get_future().wait(); }
    void Release() { m_release.set_value(); }

    std::mutex m_lock;
    QStringList mainTexts;
    QStringList folders;
    std::vector<int> states;
    QList<QStringList> batches; // the paths of the records handed over, call by call
    int batchesAfterEnd = 0;
    // Raised by the fixture's handler for ScanRun::finished, which passes true only for a scan
    // that was not stopped.
    std::atomic<int> finished { 0 }; // scans that went through every archive
    std::atomic<bool> holdFirstArchive { false };

private:
    std::promise<void> m_held;
    std::promise<void> m_inside;
    std::promise<void> m_release;
};

class ScanRunTest : public ::testing::Test
{
protected:
    // m_catalogue and m_observer are declared before m_run, so they are built before the run that
    // holds them and destroyed after it.
    ScanRunTest()
        : m_settings(CXSettingsPaths::Default(), CXSettings::Access::ReadOnly)
        , m_run(m_catalogue, m_observer)
    {
        m_settings.Load();
        m_run.SetOptions(ScanOptionsFrom(m_settings));
        // A direct connection runs the handler in the thread that emits the signal. The tests run
        // no event loop, so a queued call would never be delivered.
        QObject::connect(
            &m_run, &ScanRun::finished, &m_run,
            [this](bool completed) { m_observer.finished += completed ? 1 : 0; }, Qt::DirectConnection);
        m_root = m_dir.path();
    }

    QString Path(const QString& relative) const { return m_root + "/" + relative; }

    // Each entry holds the 10 bytes of "jpeg bytes", so an archive of two photos carries 20 photo
    // bytes, as FilesEveryKindOfArchive checks for a.zip.
    void PhotoZip(const QString& relative, const QStringList& names)
    {
        QDir().mkpath(QFileInfo(Path(relative)).path());
        ZipBuilder zip;
        for (const QString& name : names)
            zip.File(name, "jpeg bytes");
        ASSERT_TRUE(zip.Write(Path(relative)));
    }

    // Unlike PhotoZip, this makes no parent folder, so the path must lie directly in a folder that
    // already exists.
    void PhotoRar(const QString& relative, const QStringList& names, bool solid = false)
    {
        Rar4Archive rar;
        rar.solid = solid;
        for (const QString& name : names)
            rar.entries.append(Rar4Entry { name, "jpeg bytes" });
        ASSERT_TRUE(WriteRar4(Path(relative), rar));
    }

    // The folder search, then the worker, as the window and the command line run them.
    void Scan()
    {
        FolderSearch search(2, "Search");
        std::atomic<bool> searching { true };
        // The search fills its results first. The worker then reads them, and WaitUntilDone blocks
        // until it has ended.
        m_run.SearchFolder(m_root, search, searching);
        QStringList found;
        for (const FoundFile& file : search.Results())
            found << file.path;
        m_run.StartScan(found);
        m_run.WaitUntilDone();
    }

    // Starts the worker alone, as after a search that found these files.
    void StartScan(const QStringList& relatives)
    {
        // Without the search step, the catalogue's photo extensions are set here from the
        // settings. The call returns while the worker runs, so callers must wait on the observer
        // or the run.
        m_catalogue.SetPhotoExtensions(ComposePhotoExtensions(m_settings));
        QStringList files;
        for (const QString& relative : relatives)
            files << Path(relative);
        m_run.StartScan(files);
    }

    QStringList CataloguedPaths() const
    {
        QStringList paths;
        for (int i = 0; i < m_catalogue.Count(); ++i)
            paths << m_catalogue.At(i)->GetPath();
        return paths;
    }

    QTemporaryDir m_dir;
    QString m_root;
    CXSettings m_settings;
    CXArchiveList m_catalogue;
    RecordingObserver m_observer;
    ScanRun m_run;
};

TEST_F(ScanRunTest, FilesEveryKindOfArchive)
{
    PhotoZip("a.zip", { "1.jpg", "2.JPG" });
    // The file starts like a ZIP archive but cannot be parsed, so it is expected among the invalid
    // archives.
    ASSERT_TRUE(WriteFileBytes(Path("broken.zip"), "PK\x03\x04 not really a zip"));
    ZipBuilder texts;
    texts.File("readme.txt", "hello");
    ASSERT_TRUE(texts.Write(Path("texts.zip")));
    ASSERT_TRUE(WriteFileBytes(Path("x.r"), "only the substring rule finds me"));
    PhotoZip("same.zip", { "1.jpg" });
    // A ZIP and a RAR archive with the same base name are both expected as separate records.
    PhotoRar("same.rar", { "1.jpg" });
    PhotoRar("solid.rar", { "1.jpg", "2.jpg" }, true);

    Scan();

    // Only archives holding photos are catalogued, in path order. The damaged one and the one
    // holding only text are kept out of these counts and of the total size.
    EXPECT_EQ(CataloguedPaths(),
        (QStringList { Path("a.zip"), Path("same.rar"), Path("same.zip"), Path("solid.rar") }));
    EXPECT_EQ(m_catalogue.GetZipCount(), 2);
    EXPECT_EQ(m_catalogue.GetRarCount(), 2);
    EXPECT_EQ(m_catalogue.GetTotalSize(),
        QFileInfo(Path("a.zip")).size() + QFileInfo(Path("same.rar")).size()
            + QFileInfo(Path("same.zip")).size() + QFileInfo(Path("solid.rar")).size());
    EXPECT_EQ(m_catalogue.GetInvalidArchives(), (QStringList { Path("broken.zip") }));
    // A ZIP archive that does not open carries its reason like a RAR one.
    EXPECT_EQ(m_run.InvalidReason(Path("broken.zip")), "Damaged or not a zip file.");
    EXPECT_EQ(m_catalogue.GetSkippedArchives(), (QStringList { Path("texts.zip") }));
    EXPECT_FALSE(m_observer.mainTexts.contains(Path("x.r")));
    EXPECT_EQ(m_observer.finished, 1);

    const CXArchiveFile* record = m_catalogue.At(0);
    EXPECT_EQ(record->GetPhotos(), 2);
    EXPECT_EQ(record->GetPhotoBytes(), 20u);
    // The first record is a.zip, so this is the type value a ZIP archive gets. Its "2.JPG" counts
    // as a photo in spite of the upper case.
    EXPECT_EQ(record->GetArchiveType(), 0);
}

TEST_F(ScanRunTest, FilesAVolumeSetOnceUnderItsFirstVolume)
{
    // Skips the test when the corpus folder is not there.
    SKIP_WITHOUT_CORPUS("that a real 4-volume RAR set is filed once, under its first volume");
    QDir().mkpath(Path("split"));
    for (int part = 1; part <= 4; ++part) {
        // The "%1" fills the last digit, giving part0001 to part0004.
        const QString name = QString("test_read_format_rar_multivolume.part000%1.rar").arg(part);
        ASSERT_TRUE(QFile::copy(CorpusFolder() + "/rar4/" + name, Path("split/" + name)));
    }

    Scan();

    // The set holds no photos, so its one record is a skipped archive.
    EXPECT_EQ(m_catalogue.GetSkippedArchives(),
        (QStringList { Path("split/test_read_format_rar_multivolume.part0001.rar") }));
    // A later volume is never named on the main status line, so it is not read as an archive of
    // its own.
    EXPECT_FALSE(m_observer.mainTexts.contains(Path("split/test_read_format_rar_multivolume.part0002.rar")));
    // The folder of the set is still reported as the scan passes through it.
    EXPECT_TRUE(m_observer.folders.contains(Path("split")));
}

// The observer hears each folder once as the scan moves through it, and the
// records keep the size and time the search read.
TEST_F(ScanRunTest, FoldersAreToldOnceAndRecordsKeepTheSearchsFacts)
{
    for (const char* relative : { "a/1.zip", "a/2.zip", "a/3.zip", "b/1.zip", "b/2.zip", "c.zip" })
        PhotoZip(relative, { "x.jpg" });
    FolderSearch search(2, "Search");
    std::atomic<bool> searching { true };
    m_run.SearchFolder(m_root, search, searching);
    // This overload takes the search results themselves, not bare paths, so the records can carry
    // the size and time the search read.
    m_run.StartScan(search.Results());
    m_run.WaitUntilDone();

    // Each folder is expected exactly once, with the root last, after the files in a and b.
    EXPECT_EQ(m_observer.folders, (QStringList { Path("a"), Path("b"), m_root }));
    ASSERT_EQ(m_catalogue.Count(), 6);
    for (int i = 0; i < m_catalogue.Count(); ++i) {
        const CXArchiveFile& record = *m_catalogue.At(i);
        const QFileInfo file(record.GetPath());
        EXPECT_EQ(qint64(record.GetFileSize()), file.size()) << record.GetPath().toStdString();
        EXPECT_EQ(record.GetModified(), file.lastModified().toSecsSinceEpoch());
    }
}

// Every record read reaches the observer once, before the scan ends: the
// records of one folder at a time, at most 256 in one call.
TEST_F(ScanRunTest, ReadRecordsAreHandedOverFolderByFolderBeforeTheEnd)
{
    // With a/texts.zip skipped and b/broken.zip invalid, the expected batches are a, b, b/c, many
    // twice and the root.
    for (const char* relative : { "a/1.zip", "a/2.zip", "b/1.zip", "b/c/1.zip", "d.zip" })
        PhotoZip(relative, { "x.jpg" });
    ASSERT_TRUE(WriteFileBytes(Path("b/broken.zip"), "PK\x03\x04 not really a zip"));
    ZipBuilder texts;
    texts.File("readme.txt", "hello");
    ASSERT_TRUE(texts.Write(Path("a/texts.zip")));
    QDir().mkpath(Path("many"));
    // The arguments pad the number to three digits, 000 to 299. The 300 archives exceed the 256
    // allowed in one call, so that folder arrives as 256 and then 44.
    for (int i = 0; i < 300; ++i)
        PhotoZip(QString("many/%1.zip").arg(i, 3, 10, QChar('0')), { "x.jpg" });

    Scan();

    QStringList handedOver;
    for (const QStringList& batch : m_observer.batches) {
        EXPECT_LE(batch.size(), 256);
        for (const QString& path : batch)
            EXPECT_EQ(QFileInfo(path).path(), QFileInfo(batch.first()).path()) << "one folder per call";
        handedOver << batch;
    }
    EXPECT_EQ(m_observer.batches.size(), 6) << "a, b, b/c, many twice, the root";
    EXPECT_EQ(m_observer.batchesAfterEnd, 0);
    // The counts match only if skipped and invalid archives are never handed over, and no record
    // is handed over twice.
    EXPECT_EQ(handedOver.size(), m_catalogue.Count()) << "each record once, none of the others";
    QStringList sorted = handedOver;
    sorted.sort();
    QStringList catalogued = CataloguedPaths();
    catalogued.sort();
    EXPECT_EQ(sorted, catalogued);
}

TEST_F(ScanRunTest, EmptyTreeFinishesAtOnce)
{
    // The search finds nothing, yet the run must still end and signal one completed scan.
    Scan();
    EXPECT_EQ(m_catalogue.Count(), 0);
    EXPECT_EQ(m_catalogue.GetZipCount() + m_catalogue.GetRarCount(), 0);
    EXPECT_EQ(m_observer.finished, 1);
}

TEST_F(ScanRunTest, StopLetsTheCurrentArchiveFinishAndReportsNoEnd)
{
    PhotoZip("a.zip", { "1.jpg" });
    PhotoZip("b.zip", { "1.jpg" });
    m_observer.holdFirstArchive = true;
    StartScan({ "a.zip", "b.zip" });
    m_observer.WaitUntilInside();
    // StopScan blocks until the worker has ended, and the worker is held inside a.zip, so it runs
    // on another thread.
    auto stopped = std::async(std::launch::async, [&] { m_run.StopScan(); });
    // The worker is released only once the stop request can be seen. Releasing earlier could let
    // it start b.zip before the request.
    while (!m_run.StopRequested())
        std::this_thread::yield();
    m_observer.Release();
    stopped.get();

    // a.zip is finished and filed, b.zip is never read, and no completed scan is counted.
    EXPECT_EQ(CataloguedPaths(), QStringList { Path("a.zip") });
    EXPECT_EQ(m_observer.finished, 0);
    EXPECT_EQ(m_observer.states.back(), kStateReady);
    EXPECT_FALSE(m_run.IsRunning());
}

// Pauses while the worker is inside the first archive: it finishes that one
// and is held before the second.
void PauseInsideFirstArchive(ScanRun& run, RecordingObserver& observer)
{
    // The order matters: the pause is asked for while the worker is held, and releasing it lets it
    // finish the first archive and then report kStatePaused.
    observer.WaitUntilInside();
    run.Pause();
    observer.Release();
    observer.WaitUntilHeld();
}

TEST_F(ScanRunTest, PauseHoldsBeforeTheNextArchiveUntilResumed)
{
    PhotoZip("a.zip", { "1.jpg" });
    PhotoZip("b.zip", { "1.jpg" });
    m_observer.holdFirstArchive = true;
    StartScan({ "a.zip", "b.zip" });
    PauseInsideFirstArchive(m_run, m_observer);
    // While paused, exactly the first archive is filed and the run still counts as running.
    EXPECT_EQ(m_catalogue.Count(), 1);
    EXPECT_TRUE(m_run.IsRunning());
    m_run.Resume();
    m_run.WaitUntilDone();
    EXPECT_EQ(m_catalogue.Count(), 2);
    EXPECT_EQ(m_observer.finished, 1);
}

TEST_F(ScanRunTest, StopWhilePausedEndsWithoutHanging)
{
    PhotoZip("a.zip", { "1.jpg" });
    PhotoZip("b.zip", { "1.jpg" });
    m_observer.holdFirstArchive = true;
    StartScan({ "a.zip", "b.zip" });
    PauseInsideFirstArchive(m_run, m_observer);
    // StopScan must return while the worker is paused, leaving the run not running and reporting
    // no completed scan.
    m_run.StopScan();
    EXPECT_FALSE(m_run.IsRunning());
    EXPECT_EQ(m_catalogue.Count(), 1);
    EXPECT_EQ(m_observer.finished, 0);
}

TEST_F(ScanRunTest, SeveralArchivesAreJudgedOncePerFolderAndSetsCountOnce)
{
    // Loose photos alone in their folder go here; beside another archive, into a folder.
    PhotoZip("alone/x.zip", { "1.jpg" });
    PhotoZip("pair/x.zip", { "1.jpg" });
    PhotoZip("pair/y.zip", { "1.jpg" });
    Scan();
    ASSERT_EQ(m_catalogue.Count(), 3);
    // Find gives the index of the record with that path, since the catalogue order is by path.
    EXPECT_EQ(m_catalogue.At(m_catalogue.Find(Path("alone/x.zip")))->GetExtractTo(), ExtractTarget::Here);
    EXPECT_EQ(m_catalogue.At(m_catalogue.Find(Path("pair/x.zip")))->GetExtractTo(), ExtractTarget::Folder);
}

// Names stored without the UTF-8 flag read as the encoding chosen for their
// archive: in CP932 and GBK "\x95\x5C" is one character, in CP437 and CP1251
// the "\" is a separator.
TEST_F(ScanRunTest, RescanArchiveReadsOneArchiveInTheChosenEncoding)
{
    // RawZip entries carry their CRC as given, so it is computed here over the 10 bytes of the
    // data each entry stores.
    const quint32 jpegBytesCrc = quint32(crc32(0, reinterpret_cast<const Bytef*>("jpeg bytes"), 10));
    for (const QString& name : { QStringLiteral("a.zip"), QStringLiteral("b.zip") }) {
        RawZip zip;
        for (const QByteArray& raw : { QByteArray("\x95\x5C"
                                                  "1.jpg"),
                 QByteArray("\x95\x5C"
                            "2.jpg") }) {
            RawZipEntry entry;
            entry.name = raw;
            entry.data = "jpeg bytes";
            // Flags of 0 leave the UTF-8 name flag clear, so each name is read in whatever
            // encoding the archive is given.
            entry.flags = 0;
            entry.host = 0;
            entry.crc = jpegBytesCrc;
            zip.Add(entry);
        }
        ASSERT_TRUE(zip.Write(Path(name), false));
    }
    Scan();
    ASSERT_EQ(CataloguedPaths(), (QStringList { Path("a.zip"), Path("b.zip") }));
    const CXArchiveFile before = *m_catalogue.At(0);
    // Read automatically by the scan, a.zip shows one folder and no chosen encoding.
    ASSERT_EQ(before.GetFolderCount(), 1);
    ASSERT_EQ(before.GetNameEncoding(), QString());

    const struct
    {
        const char* encoding;
        int folders;
    } cases[] = { { "CP932", 0 }, { "CP437", 1 }, { "", 1 }, { "GBK", 0 }, { "CP1251", 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        // Each reading replaces a.zip's record in place, so index 0 keeps referring to it.
        const ScanRun::ArchiveReading reading = m_run.RescanArchive(Path("a.zip"), c.encoding);
        EXPECT_EQ(reading.outcome, ScanRun::ArchiveReading::Photos);
        const CXArchiveFile* record = m_catalogue.At(0);
        EXPECT_EQ(record->GetNameEncoding(), QString(c.encoding));
        EXPECT_EQ(record->GetFolderCount(), c.folders);
        EXPECT_EQ(record->GetPhotos(), 2);
        // Rereading a.zip leaves b.zip's record untouched.
        EXPECT_EQ(m_catalogue.At(1)->GetFolderCount(), 1);
        EXPECT_EQ(m_catalogue.At(1)->GetNameEncoding(), QString());
    }
    // Automatic reads as the scan did; the counters count each archive once.
    m_run.RescanArchive(Path("a.zip"), QString());
    // After the reading by automatic encoding, the extract target matches the scan's again and the
    // ZIP count still counts two archives.
    EXPECT_EQ(m_catalogue.At(0)->GetExtractTo(), before.GetExtractTo());
    EXPECT_EQ(m_catalogue.GetZipCount(), 2);
    // c.zip does not exist: the reading is invalid and adds no record.
    EXPECT_EQ(m_run.RescanArchive(Path("c.zip"), "CP932").outcome, ScanRun::ArchiveReading::Invalid);
    EXPECT_EQ(m_catalogue.Count(), 2);

    // A chosen encoding reaches the scan through its options.
    ScanOptions options = ScanOptionsFrom(m_settings);
    // Chosen encodings are keyed by the archive's full path.
    options.nameEncodings.chosen.insert(Path("b.zip"), "CP932");
    m_run.SetOptions(options);
    Scan();
    // The new scan reads a.zip automatically again and only b.zip in CP932.
    EXPECT_EQ(m_catalogue.At(0)->GetFolderCount(), 1);
    EXPECT_EQ(m_catalogue.At(1)->GetFolderCount(), 0);
    EXPECT_EQ(m_catalogue.At(1)->GetNameEncoding(), "CP932");
}

// An archive whose new reading fails keeps its record as it was.
TEST_F(ScanRunTest, RescanArchiveKeepsTheRecordWhenTheArchiveNoLongerReads)
{
    PhotoZip("a.zip", { "1.jpg" });
    Scan();
    ASSERT_EQ(m_catalogue.Count(), 1);
    // The archive is spoiled after it was catalogued, so the new reading must fail against a
    // record that still holds the old facts.
    ASSERT_TRUE(WriteFileBytes(Path("a.zip"), "PK\x03\x04 not really a zip"));
    const ScanRun::ArchiveReading reading = m_run.RescanArchive(Path("a.zip"), "CP932");
    EXPECT_EQ(reading.outcome, ScanRun::ArchiveReading::Invalid);
    EXPECT_EQ(reading.reason, "Damaged or not a zip file.");
    // The failed reading in CP932 leaves both the photo count and the empty encoding as the scan
    // set them.
    EXPECT_EQ(m_catalogue.At(0)->GetPhotos(), 1);
    EXPECT_EQ(m_catalogue.At(0)->GetNameEncoding(), QString());
}

} // namespace

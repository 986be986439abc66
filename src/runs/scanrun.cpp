// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/scanrun.h"

#include "analysis/analyzearchive.h"
#include "catalogue/cxarchivefile.h"
#include "catalogue/cxarchivelist.h"
#include "runs/runobserver.h"
#include "search/foldersearch.h"
#include "settings/cxsettings.h"
#include "util/paths.h"

namespace {

// The most records the observer hears of at once; it hears of fewer when
// the scan moves to another folder.
constexpr std::size_t kHandOverBatch = 256;

} // namespace

// The name-encoding setting goes in as the first member of the encodings, and the second member is
// left empty.
ScanOptions ScanOptionsFrom(const CXSettings& settings)
{
    return { ComposePhotoExtensions(settings), RulesFromSettings(settings),
        { settings.Text(SettingId::NameEncoding), {} } };
}

// An empty opener falls back to OpenArchive.
ScanRun::ScanRun(CXArchiveList& catalogue, RunObserver& observer, ArchiveOpener open)
    : m_catalogue(catalogue)
    , m_observer(observer)
    , m_open(open ? std::move(open) : ArchiveOpener(OpenArchive))
{
    // "Paused" belongs to a pause the user asked for, not to the hold while
    // a stop question is open.
    m_gate.SetHeldCallback([this] {
        // m_userPaused is written by Pause and Resume on other threads, so it is read under the
        // lock.
        std::lock_guard lock(m_lock);
        if (m_userPaused)
            m_observer.StatusState(kStatePaused);
    });
}

ScanRun::~ScanRun()
{
    // Stops first so that a running worker ends before the join; joining happens before any member
    // is destroyed.
    StopScan();
    WaitUntilDone();
}

int ScanRun::SearchFolder(
    const QString& sourceFolder, FolderSearch& search, const std::atomic<bool>& searching)
{
    // Makes GetState report Searching while no worker is active.
    m_searching = true;
    m_catalogue.Reset();
    m_invalidReasons.clear();
    m_invalidReasonKeys.clear();
    m_observer.StatusState(kStateSearching);
    m_observer.StatusText(kStatusMainText, sourceFolder);

    QString root = sourceFolder;
    NormalizeFolder(root, true, false);
    search.SetRecursive(true);
    search.SetExtensions(ArchiveExtensions());
    search.SetCallback([this](const FoundFile& record) {
        if (record.isFolder)
            m_observer.StatusText(kStatusMainText, record.path);
        else
            m_observer.StatusText(kStatusSecondText, record.name);
    });
    // Each search check point passes the gate the worker uses, with the current running flag.
    search.SetCheckPoint([this] { m_gate.Pass(m_running); });
    search.Search(root, searching, true);
    // The catalogue was reset above, so every skipped path is filed here at once; its reason is
    // kept, but no reason key is.
    for (const SkippedPath& skipped : search.Skipped()) {
        if (skipped.unopenableArchive)
            m_catalogue.AddInvalid(skipped.path);
        else
            m_catalogue.AddSkipped(skipped.path);
        m_invalidReasons.insert(skipped.path, skipped.reason);
    }
    m_linksNotFollowed = search.LinksNotFollowed();
    m_searching = false;
    return search.ResultCount();
}

void ScanRun::StartScan(const QStringList& foundFiles)
{
    // Only the path of each file is set.
    std::vector<FoundFile> files(size_t(foundFiles.size()));
    for (qsizetype i = 0; i < foundFiles.size(); ++i)
        files[size_t(i)].path = foundFiles[i];
    StartScan(std::move(files));
}

void ScanRun::StartScan(std::vector<FoundFile> foundFiles)
{
    // Any earlier worker is stopped and joined before its state is reset, because the worker reads
    // m_rules, m_nameEncodings, m_folderFacts and m_lastScanFolder.
    StopScan();
    WaitUntilDone();
    // The rules and encodings are copied, so a SetOptions call during a run does not change the
    // scan that runs.
    m_rules = m_options.rules;
    m_catalogue.SetPhotoExtensions(m_options.photoExtensions);
    m_nameEncodings = m_options.nameEncodings;
    m_folderFacts.Clear();
    m_lastScanFolder.clear();
    {
        std::lock_guard lock(m_lock);
        m_userPaused = false;
        m_questionHold = false;
        UpdateGate();
    }
    // Set before the thread starts, so that the worker's first gate pass sees the run as running.
    m_running = 1;
    m_active = true;
    m_worker = std::thread(&ScanRun::Work, this, std::move(foundFiles));
}

void ScanRun::StopScan()
{
    {
        std::lock_guard lock(m_lock);
        // A second caller during a stop returns at once without waiting; calling with no worker
        // does nothing.
        if (m_stopping || !m_active)
            return;
        m_stopping = true;
    }
    // The running flag is cleared before Wake, so a worker held at the gate sees the stop when it
    // wakes.
    m_running = 0;
    m_gate.Wake();
    WaitUntilDone();
    std::lock_guard lock(m_lock);
    m_stopping = false;
}

void ScanRun::WaitUntilDone()
{
    std::unique_lock lock(m_lock);
    // Returns at once when no worker is active.
    m_ended.wait(lock, [this] { return !m_active; });
    // The lock is released before the join so others can take it. The join is skipped on the
    // worker's own thread, since a thread cannot join itself.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) {
        lock.unlock();
        m_worker.join();
    }
}

void ScanRun::UpdateGate()
{
    // The gate stays closed while either hold is set: releasing a question hold on a paused scan
    // leaves it closed.
    if (m_userPaused || m_questionHold)
        m_gate.Close();
    else
        m_gate.Open();
}

void ScanRun::Pause()
{
    std::lock_guard lock(m_lock);
    m_userPaused = true;
    UpdateGate();
}

void ScanRun::Resume()
{
    std::lock_guard lock(m_lock);
    m_userPaused = false;
    UpdateGate();
}

void ScanRun::HoldForQuestion()
{
    std::lock_guard lock(m_lock);
    m_questionHold = true;
    UpdateGate();
}

void ScanRun::ReleaseFromQuestion()
{
    std::lock_guard lock(m_lock);
    m_questionHold = false;
    UpdateGate();
}

bool ScanRun::IsPaused() const
{
    std::lock_guard lock(m_lock);
    return m_userPaused;
}

ScanRun::State ScanRun::GetState() const
{
    // Reads the atomics without the lock, so the state is a snapshot.
    if (!m_active)
        return m_searching ? State::Searching : State::Idle;
    if (m_running == 0)
        return State::Stopping;
    return IsPaused() ? State::Paused : State::Scanning;
}

void ScanRun::Work(std::vector<FoundFile> files)
{
    m_observer.StatusText(kStatusClearTexts, QString());
    m_observer.StatusState(kStateScanning);
    m_read.clear();
    m_readHandedOver = 0;
    // A pause files what was read so far before it holds the scan.
    const std::function<void()> beforePause = [this] { FileRead(); };
    int examined = 0;
    for (const FoundFile& foundFile : files) {
        // Pass returns false on a stop, so no further archive is started.
        if (!m_gate.Pass(m_running, beforePause))
            break;
        // A name that only matched part of an extension, such as x.r, is no archive.
        if (ClassifyArchive(foundFile.path) != kArchiveOther)
            ScanArchive(foundFile);
        // Hands over once 256 records are unseen by the observer.
        if (m_read.size() - m_readHandedOver >= kHandOverBatch)
            HandOverRead();
        // Counts every found file, including non-archives and later volumes.
        m_observer.ArchiveExamined(++examined, int(files.size()));
    }
    // Runs on a stop too, so records read before the stop are still filed.
    FileRead();
    // Judged at the end: a stop that comes after the last archive still makes the run incomplete.
    const bool completed = m_running != 0;
    if (!completed) {
        m_observer.StatusText(kStatusClearTexts, QString());
        m_observer.StatusState(kStateReady);
    }
    // Emitted while m_active is still true, so IsRunning reports true inside its handlers.
    emit finished(completed);
    {
        std::lock_guard lock(m_lock);
        // Cleared under the lock and then notified, so that a waiter in WaitUntilDone cannot miss
        // the change.
        m_active = false;
    }
    m_ended.notify_all();
}

void ScanRun::HandOverRead()
{
    // Nothing new means the observer is not called.
    if (m_readHandedOver == m_read.size())
        return;
    m_observer.ArchivesRead(m_read, m_readHandedOver);
    m_readHandedOver = m_read.size();
}

void ScanRun::FileRead()
{
    HandOverRead();
    // The vector is cleared after the move so that it is empty for the next records.
    m_catalogue.AddAll(std::move(m_read));
    m_read.clear();
    m_readHandedOver = 0;
}

void ScanRun::ScanArchive(const FoundFile& file)
{
    const QString& path = file.path;
    // A multi-volume set is filed once, under its first volume.
    const VolumeSet volumes = ArchiveVolumes(path);
    // Later volumes get no record and no status; ReadArchive appends them to the first volume's
    // record.
    if (volumes.laterVolume)
        return;
    m_observer.StatusText(kStatusMainText, path);
    QString folder = PathFolder(path, true);
    NormalizeFolder(folder, false, false);
    // Told once per folder, not once per archive: a window hears it across
    // threads, which costs more than reading a small archive. The records of
    // the folders before go with it.
    if (folder != m_lastScanFolder) {
        // Records of the earlier folders reach the observer before the new folder is named.
        HandOverRead();
        m_observer.ScanFolder(folder);
        m_lastScanFolder = folder;
    }

    // With facts from the search, the record is built from them; otherwise it is built from the
    // path alone.
    CXArchiveFile record = file.hasFacts ? CXArchiveFile(path, { file.created, file.modified, file.size })
                                         : CXArchiveFile(path);
    const ArchiveReading reading = ReadArchive(volumes, m_nameEncodings.For(path), record);
    if (reading.outcome == ArchiveReading::Invalid) {
        m_catalogue.AddInvalid(path);
        m_invalidReasons.insert(path, reading.reason);
        m_invalidReasonKeys.insert(path, reading.reasonKey);
    } else if (reading.outcome == ArchiveReading::NoPhotos) {
        m_catalogue.AddSkipped(path);
    } else {
        // Only archives with photos are counted; invalid and skipped ones are filed at once,
        // without waiting for FileRead.
        m_catalogue.CountArchive(record.GetArchiveType(), record.GetFileSize());
        m_read.push_back(std::move(record));
    }
}

ScanRun::ArchiveReading ScanRun::ReadArchive(
    const VolumeSet& volumes, const QString& nameEncoding, CXArchiveFile& record)
{
    const QString& path = record.GetPath();
    // Opening is the archive's test.
    ArchiveError error;
    const std::unique_ptr<ArchiveReader> reader = m_open(path, error, nameEncoding);
    // On a failed open, the error filled by the opener gives both the text and the key.
    if (!reader)
        return { ArchiveReading::Invalid, ArchiveFailureText(error), ArchiveFailureReason(error) };

    AnalysisResult analysis;
    const QString& typeList = m_catalogue.GetPhotoExtensions();
    const int photos = AnalyzeArchive(m_rules, path, *reader, typeList, &m_folderFacts, analysis);
    // Analysis can still reject an archive that opened.
    if (!analysis.invalidReason.isEmpty())
        return { ArchiveReading::Invalid, analysis.invalidReason, analysis.invalidReasonKey };
    if (photos < 1)
        return { ArchiveReading::NoPhotos, {}, {} };

    record.SetNameEncoding(nameEncoding);
    record.SetPhotos(photos);
    record.SetExtractTo(analysis.extractTo);
    record.SetFolderCount(analysis.folderCount);
    record.SetPhotoBytes(analysis.photoBytes);
    record.SetPhotoPackedBytes(analysis.photoPackedBytes);
    record.SetMergeMatched(analysis.mergeMatched);
    // Auto-merge is set only with a merge verdict, and then either when the rules enable
    // auto-merge for all archives or when mergeMatched is set.
    record.SetAutoMerge(
        analysis.mergeVerdict && (m_rules.enableAutoMergeFolders || analysis.mergeMatched) ? 1 : 0);
    for (const QString& name : analysis.mergeFolders)
        record.AppendMergeFolder(name);
    for (const QString& volume : volumes.laterVolumes)
        record.AppendVolume(volume);
    return { ArchiveReading::Photos, {}, {} };
}

ScanRun::ArchiveReading ScanRun::RescanArchive(const QString& path, const QString& nameEncoding)
{
    const int index = m_catalogue.Find(path);
    // Refused while a worker runs, since the worker uses the same folder facts and catalogue; an
    // uncatalogued path or a running scan gives Invalid with empty reasons.
    if (index < 0 || IsRunning())
        return { ArchiveReading::Invalid, {}, {} };
    // The folder facts of the last scan may be stale by now.
    m_folderFacts.Clear();
    CXArchiveFile record(path);
    const ArchiveReading reading = ReadArchive(ArchiveVolumes(path), nameEncoding, record);
    // Only a reading with photos replaces the record; Invalid and NoPhotos leave it as it was.
    if (reading.outcome == ArchiveReading::Photos)
        *m_catalogue.At(index) = record;
    return reading;
}

ScanReportData ScanRun::Report(
    const QString& sourceFolder, const QDateTime& started, const QDateTime& finished) const
{
    ScanReportData report = ScanReportFromCatalogue(m_catalogue, sourceFolder, started, finished);
    // Reasons from both the search and the scan go into the report; reason keys do not.
    report.reasons = m_invalidReasons;
    report.linksNotFollowed = m_linksNotFollowed;
    return report;
}

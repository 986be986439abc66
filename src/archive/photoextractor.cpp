/*
 * Writes each photo entry for both archive formats. The format reader calls Pass before each
 * photo, then Extract with a callback that streams the entry's data. Extract picks the
 * destination, applies the duplicate rule and writes through a PhotoFileWriter that names the file
 * only when whole. At validation level 2, image checks run asynchronously in a deque bounded by
 * count and bytes, and are collected oldest first before any other record is added, so records
 * keep photo order. Finish or Stop collects what is left and stores the counters in the archive
 * record.
 */
#include "archive/photoextractor.h"

#include "archive/photodestination.h"
#include "archive/photofilewriter.h"
#include "archive/ziperrors.h"
#include "catalogue/runobserver.h"
#include "imaging/imagedecoding.h"
#include "settings/cxsettings.h"
#include "util/paths.h"
#include "util/pausegate.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Image checks running at once, and the most photo data they may hold: checks
// of several photos keep every processor busy, within a bounded memory.
size_t ChecksInFlight()
{
    // hardware_concurrency may return 0; max keeps at least two checks in flight. The count is
    // computed once, on the first call.
    static const size_t count = std::max(2u, std::thread::hardware_concurrency());
    return count;
}
// A single photo larger than this still gets a check, alone, once the queue has emptied.
constexpr qint64 kMaxCheckBytes = 48 * 1024 * 1024;

const QString kSkippedText
    = QStringLiteral("Skipped, Archive Photos Match Existing Photos (Name, Size & Date)");

// A validation level the settings do not know gets the full check, never none.
int KnownLevel(int level)
{
    // Levels 0 and 1 keep their value; 3, -1 or any other becomes 2.
    return level == 0 || level == 1 ? level : 2;
}

} // namespace

void ReportListingStarts(const ExtractionContext& context)
{
    if (context.observer) {
        context.observer->StatusState(kStateProcessing);
        context.observer->StatusText(kStatusSecondText, QStringLiteral("Retrieving Archive Items"));
    }
}

void ReportListingEnds(const ExtractionContext& context)
{
    if (context.observer) {
        context.observer->StatusState(kStateExtracting);
        context.observer->StatusText(kStatusSecondText, QString());
    }
}

PhotoExtractor::PhotoExtractor(const ExtractionContext& context, CXArchiveFile& record, bool causeCodes)
    : m_context(context)
    , m_record(record)
    , m_causeCodes(causeCodes)
    , m_level(KnownLevel(context.settings->ValidationLevel()))
    , m_mode(ExtractionMode(*context.settings, record))
    , m_archiveFolder(PathFolder(record.GetPath(), true))
    , m_folderName(ContainerFolderName(*context.settings, record.GetPath()))
    , m_autoMerge(record.GetAutoMerge() != 0)
    , m_folders(m_archiveFolder)
{
    NormalizeFolder(m_archiveFolder, true, false);
}

PhotoExtractor::~PhotoExtractor()
{
    // Waiting lets the destructor end only after every check thread has finished, even when Finish
    // or Stop was not called; those results are dropped.
    for (PendingCheck& check : m_pending)
        check.valid.wait();
}

void PhotoExtractor::StatusText(const QString& text) const
{
    if (m_context.observer)
        m_context.observer->StatusText(kStatusSecondText, text);
}

bool PhotoExtractor::Pass(const std::atomic<int>& running)
{
    // A stopped run returns before the pause gate, so a paused gate is never waited on after a
    // stop.
    if (!running.load())
        return false;
    return !m_context.gate || m_context.gate->Pass(running);
}

PhotoOutcome PhotoExtractor::Extract(const PhotoEntry& entry, const EntryReader& read)
{
    const PhotoDestination destination
        = BuildPhotoDestination(m_archiveFolder, m_mode, m_folderName, entry.name, m_autoMerge);
    CXArchiveItem item(destination.fileName, destination.targetPath, entry.packedSize, entry.size);
    // When destination.safe is false, the photo is recorded with kRefusedUnsafePath and no folder
    // is opened.
    if (!destination.safe) {
        RecordNotWritten(item, 0, kRefusedUnsafePath);
        return PhotoOutcome::Untouched;
    }
    // A dry run only reports the planned target: no folder, file, record or counter changes.
    if (m_context.dryRun) {
        if (m_context.planned)
            m_context.planned(entry.name, destination.targetPath);
        return PhotoOutcome::Untouched;
    }

    int errorNumber = 0;
    bool link = false;
    // link tells a refusal for a symbolic link in the folder path apart from a system failure,
    // whose errno comes back in errorNumber.
    const int folder = m_folders.Open(destination.folders, errorNumber, link);
    if (folder < 0) {
        if (link)
            RecordNotWritten(item, 0, kRefusedSymbolicLink);
        else
            RecordNotWritten(item, SystemCause(ZIP_ER_OPEN, errorNumber), kRefusedNone);
        return PhotoOutcome::Untouched;
    }

    // The duplicate rule: same size, and the entry's time equals the existing
    // file's modification or birth time to the second.
    struct statx existing = {};
    const unsigned int wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    // AT_SYMLINK_NOFOLLOW makes statx describe a link itself, so a link under the photo's name is
    // refused, not followed. When statx fails, as for a missing file, the photo is written.
    if (::statx(folder, QFile::encodeName(destination.fileName).constData(), AT_SYMLINK_NOFOLLOW, wanted,
            &existing)
        == 0) {
        if (S_ISLNK(existing.stx_mode)) {
            RecordNotWritten(item, 0, kRefusedSymbolicLink);
            return PhotoOutcome::Untouched;
        }
        // Birth time counts only when the file system returned it in stx_mask. Example:
        // entry.modified 1000, mtime 1500, btime 1000 and equal size make a duplicate.
        const bool sameTime = qint64(existing.stx_mtime.tv_sec) == entry.modified
            || ((existing.stx_mask & STATX_BTIME) && qint64(existing.stx_btime.tv_sec) == entry.modified);
        // With overwritePhotos set nothing is skipped; a directory or other non-regular file is
        // never taken as a duplicate.
        if (!m_context.overwritePhotos && S_ISREG(existing.stx_mode)
            && qint64(existing.stx_size) == entry.size && sameTime) {
            ++m_duplicatesSkipped;
            return PhotoOutcome::Untouched;
        }
    }
    StatusText(destination.fileName);
    return Write(entry, folder, item, read);
}

PhotoOutcome PhotoExtractor::Write(
    const PhotoEntry& entry, int folder, CXArchiveItem item, const EntryReader& read)
{
    // An existing file is replaced only by the rename at the end, so a photo
    // that fails to be written never costs the one already there.
    PhotoFileWriter writer;
    int errorNumber = 0;
    if (!writer.Create(folder, errorNumber)) {
        RecordNotWritten(item, SystemCause(ZIP_ER_OPEN, errorNumber), kRefusedNone);
        return PhotoOutcome::Untouched;
    }
    bool writeFailed = false;
    // The sink returns false after the first failed write, which stops the reader; writeFailed is
    // tested first, so a disk error is recorded as such even when the reader then fails too.
    const EntryReadResult result = read([&](const char* data, qsizetype size) {
        writeFailed = !writer.Write(data, size, errorNumber);
        return !writeFailed;
    });
    if (writeFailed) {
        RecordNotWritten(item, SystemCause(ZIP_ER_WRITE, errorNumber), kRefusedNone);
        // Done, not ReaderFailed: the archive read worked, only the write failed.
        return PhotoOutcome::Done;
    }
    if (!result.ok) {
        RecordNotWritten(item, m_causeCodes ? result.causeCode : 0, kRefusedNone);
        // The uncommitted file is dropped by the writer's destructor, which calls Discard.
        return PhotoOutcome::ReaderFailed;
    }
    // Fewer or more bytes than the entry declares is a damaged photo at every
    // validation level; it never replaces a file.
    if (writer.Written() != entry.size) {
        RecordNotWritten(item, 0, kRefusedNone);
        return PhotoOutcome::Done;
    }
    // Commit sets the entry's modification time, so a later run finds this file a duplicate by the
    // rule above.
    if (!writer.Commit(item.fileName, entry.modified, errorNumber)) {
        RecordNotWritten(item, SystemCause(ZIP_ER_RENAME, errorNumber), kRefusedNone);
        return PhotoOutcome::Done;
    }
    StatusText(item.fileName);

    const qint64 length = writer.Written();
    // Only level 2 and names in the image filters get an asynchronous check; every other photo
    // settles at once.
    if (m_level == 2 && IsCheckedAsImage(item.targetPath)) {
        // The oldest checks are taken until both limits allow this one. Example: with 40 MiB held,
        // a 10 MiB photo collects old checks until at most 38 MiB remain; an empty queue takes it
        // whatever its size.
        while (!m_pending.empty()
            && (m_pending.size() >= ChecksInFlight() || m_pendingBytes + length > kMaxCheckBytes))
            CollectOldestCheck();
        m_pendingBytes += length;
        m_pending.push_back(
            // The check reads the photo through its own descriptor, so a later
            // photo that replaces the same name cannot change what is checked.
            { item, length, std::async(std::launch::async, [file = writer.TakeFile(), length]() {
                 return CheckPhotoFile(file.Get(), length);
             }) });
        return PhotoOutcome::Done;
    }
    // Earlier results are taken first, so any record of this photo comes after theirs.
    CollectAllChecks();
    // checked false: Settle judges this photo by size alone.
    Settle(item, length, false, true);
    return PhotoOutcome::Done;
}

int PhotoExtractor::SystemCause(int zipError, int errorNumber) const
{
    // The zip error names the step that failed (open, write, rename); errno gives the detail.
    return m_causeCodes ? ZipUtilities::CauseCodeFromZipError(zipError, errorNumber) : 0;
}

bool PhotoExtractor::IsCheckedAsImage(const QString& path) const
{
    return ExtensionInList(path, m_context.settings->ImageFilters());
}

void PhotoExtractor::RecordNotWritten(CXArchiveItem item, int causeCode, int refusal)
{
    // Pending results are taken first so this failure is recorded after those of earlier photos.
    CollectAllChecks();
    item.errorCode = causeCode;
    // A refusal alone, with cause code 0, leaves hasErrorCode 0.
    item.hasErrorCode = causeCode != 0 ? 1 : 0;
    item.saved = 0;
    item.validImage = 0;
    item.sizeMatches = 0;
    item.refusal = refusal;
    m_record.AppendResult(item);
    ++m_errorCount;
    m_result = false;
}

void PhotoExtractor::Settle(CXArchiveItem item, qint64 length, bool checked, bool valid)
{
    // Compares the size held in the item with the bytes written.
    const bool sizeMatches = item.size == length;
    bool ok = true;
    // Only a failure adds a record here. Level 0 never fails, level 1 needs the size, level 2 the
    // size and, for checked photos, a valid image.
    switch (m_level) {
    case 0:
        item.saved = 1;
        break;
    case 1:
        item.saved = 1;
        item.sizeMatches = sizeMatches ? 1 : 0;
        ok = sizeMatches;
        break;
    case 2:
        item.saved = 1;
        item.sizeMatches = sizeMatches ? 1 : 0;
        if (checked)
            item.validImage = valid ? 1 : 0;
        ok = sizeMatches && (!checked || valid);
        break;
    // m_level comes from KnownLevel, so only 0, 1 and 2 reach this switch.
    default:
        break;
    }
    if (!ok) {
        item.errorCode = 0;
        m_record.AppendResult(item);
        ++m_errorCount;
        m_result = false;
    }
    // A photo that fails validation was still written, so it counts as extracted with its bytes.
    ++m_photosExtracted;
    m_bytesExtracted += quint64(length);
}

void PhotoExtractor::CollectOldestCheck()
{
    // The front was pushed first in Write, so results are settled in photo order.
    PendingCheck check = std::move(m_pending.front());
    m_pending.pop_front();
    m_pendingBytes -= check.length;
    // get blocks until that check's thread ends.
    const PhotoCheck result = check.valid.get();
    // A check that lacked memory settles as not valid, with the shortage noted on the item.
    check.item.noMemoryForCheck = result == PhotoCheck::NoMemory ? 1 : 0;
    Settle(std::move(check.item), check.length, true, result == PhotoCheck::Valid);
}

void PhotoExtractor::CollectAllChecks()
{
    while (!m_pending.empty())
        CollectOldestCheck();
}

void PhotoExtractor::StoreCounters()
{
    m_record.SetDuplicatesSkipped(m_duplicatesSkipped);
    m_record.SetErrorCount(m_errorCount);
    m_record.SetPhotosExtracted(m_photosExtracted);
    m_record.SetBytesExtracted(m_bytesExtracted);
}

void PhotoExtractor::Stop()
{
    CollectAllChecks();
    StoreCounters();
    // Stop clears the status line; Finish keeps the last name unless every photo was a duplicate.
    StatusText(QString());
}

void PhotoExtractor::Finish(qsizetype photoCount)
{
    CollectAllChecks();
    StoreCounters();
    // Example: 3 photos and 3 skipped shows kSkippedText; 0 photos with 0 skipped match as well.
    if (m_duplicatesSkipped == photoCount)
        StatusText(kSkippedText);
}

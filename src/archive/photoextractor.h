#pragma once

#include "archive/photoextraction.h"
#include "archive/targetfolders.h"
#include "imaging/imagedecoding.h"
#include "platform/uniquefd.h"

#include <QString>

#include <deque>
#include <functional>
#include <future>

// One photo entry as the extraction needs it. Times are seconds since 1970.
struct PhotoEntry
{
    QString name; // the stored name, "/" as separator
    qint64 packedSize = 0;
    qint64 size = 0;
    qint64 modified = 0;
};

// Takes a piece of an entry's data; false stops the reading.
using DataSink = std::function<bool(const char* data, qsizetype size)>;

// How an entry's data was read: ok, or the archive library's failure with its
// cause code (0 when it gave none).
struct EntryReadResult
{
    bool ok = true;
    int causeCode = 0;
};
using EntryReader = std::function<EntryReadResult(const DataSink& sink)>;

// What became of one photo.
enum class PhotoOutcome
{
    Untouched, // its data was not read: left out as a duplicate, refused, or no folder
    Done, // read, and written or recorded as failed
    ReaderFailed, // the archive library failed while reading its data
};

// The part of the extraction both archive formats share: for each photo the
// destination, the duplicate rule, the writing, the validation and the records,
// counters and status texts. Image checks of validation level 3 run on other
// threads while the next photos are written; their results are taken in photo
// order, so records and counters come out as if each check ran in line.
class PhotoExtractor
{
public:
    // causeCodes: write failures are recorded with their cause code (ZIP);
    // without it, every failure is recorded without one (RAR).
    PhotoExtractor(const ExtractionContext& context, CXArchiveFile& record, bool causeCodes);
    ~PhotoExtractor();

    // The check point before each photo: the run flag and the pause gate.
    // False when the run was stopped.
    bool Pass(const std::atomic<int>& running);
    PhotoOutcome Extract(const PhotoEntry& entry, const EntryReader& read);
    // The extraction ended on an error outside a single photo.
    void MarkFailed() { m_result = false; }
    // Stores the counters; photoCount is the number of photos the archive
    // holds, for the message shown when every one of them was a duplicate.
    void Finish(qsizetype photoCount);
    // Stores the counters after a stop between photos.
    void Stop();
    bool Result() const { return m_result; }

    void StatusText(const QString& text) const;

private:
    struct PendingCheck
    {
        CXArchiveItem item;
        qint64 length = 0;
        std::future<PhotoCheck> valid;
    };

    void RecordNotWritten(CXArchiveItem item, int causeCode, int refusal);
    PhotoOutcome Write(const PhotoEntry& entry, int folder, CXArchiveItem item, const EntryReader& read);
    // Applies the validation level to a written photo; valid is the image
    // check's answer (unused for photos that are not checked). The results of
    // earlier photos must have been taken first.
    void Settle(CXArchiveItem item, qint64 length, bool checked, bool valid);
    // Takes the result of the oldest image check still running.
    void CollectOldestCheck();
    // Takes every result, oldest first: done before any other record is added.
    void CollectAllChecks();
    void StoreCounters();
    bool IsCheckedAsImage(const QString& path) const;
    // The cause code of a failed system call (errno) on the way to writing a
    // photo, as the ZIP reader names it; 0 where no cause codes are recorded.
    int SystemCause(int zipError, int errorNumber) const;

    const ExtractionContext& m_context;
    CXArchiveFile& m_record;
    bool m_causeCodes;
    int m_level;
    int m_mode;
    QString m_archiveFolder;
    QString m_folderName;
    bool m_autoMerge;
    TargetFolders m_folders;
    std::deque<PendingCheck> m_pending;
    qint64 m_pendingBytes = 0;
    bool m_result = true;
    int m_duplicatesSkipped = 0;
    int m_errorCount = 0;
    int m_photosExtracted = 0;
    quint64 m_bytesExtracted = 0;
};

// The status texts both formats show before and after the listing.
void ReportListingStarts(const ExtractionContext& context);
void ReportListingEnds(const ExtractionContext& context);

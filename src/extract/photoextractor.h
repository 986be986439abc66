// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"
#include "extract/photoextraction.h"
#include "extract/targetfolders.h"
#include "imaging/imagedecoding.h"
#include "platform/uniquefd.h"
#include "util/workerthreads.h"

#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <future>
#include <memory>

// Reads one entry's data into the sink.
using EntryReader = std::function<EntryReadResult(const DataSink& sink)>;

// What became of one photo.
enum class PhotoOutcome
{
    Untouched, // its data was not read: left out as a duplicate, refused, or no folder
    Done, // read, and written or recorded as failed
    ReaderFailed, // the archive library failed while reading its data
};

// The extraction of one archive's photos, whatever its format: for each photo the
// destination, the duplicate rule, the writing, the validation and the records,
// counters and status texts. Image checks of validation level 3 run on other
// threads while the next photos are written; their results are taken in photo
// order, so records and counters come out as if each check ran in line.
//
// A photo never replaces an existing file that is not its identical copy (same
// size, time and CRC-32): without Overwrite Photos it is written beside it as
// "name (2).ext" and so on; with it, it replaces the file only once it passed
// its check, and the replaced file goes to the Trash. A file this run wrote is
// never replaced.
class PhotoExtractor
{
public:
    // causeCodes: write failures are recorded with their cause code;
    // without it, without one (ArchiveConventions::writeCauseCodes).
    PhotoExtractor(const ExtractionContext& context, CXArchiveFile& record, bool causeCodes);
    ~PhotoExtractor();

    // The check point before each photo: the run flag and the pause gate.
    // False when the run was stopped.
    bool Pass(const std::atomic<int>& running);
    PhotoOutcome Extract(const ArchiveEntry& entry, const EntryReader& read);
    // A photo whose data is that of an earlier entry (a hard link or file copy): it is copied from the file
    // that entry became in this pass and checked against that entry's size and CRC-32.
    void ExtractCopy(const ArchiveEntry& entry, const QString& sourceName);
    // Records a photo entry that stays in the archive, with the reason.
    void LeaveOut(const ArchiveEntry& entry, int refusal);
    // The archive could not be read whole: records why; the result is false.
    void RecordArchiveFailure(int refusal);
    // Stores the counters; photoCount is the number of photos the archive
    // holds, for the message shown when every one of them was a duplicate.
    void Finish(qsizetype photoCount);
    // Stores the counters after a stop; the archive is marked stopped and the
    // result is false.
    void Stop();
    // Stores the counters when the extraction ends on an error outside a
    // single photo (the archive cannot be opened); the result is false.
    void Abandon();
    bool Result() const { return m_result; }

    void StatusText(const QString& text) const;

private:
    struct PendingCheck
    {
        CXArchiveItem item;
        qint64 length = 0;
        std::future<PhotoCheck> valid;
    };

    // Where a photo goes in its folder.
    struct Placement
    {
        enum Kind
        {
            New, // a free name
            Replace, // replaces the file of that name (Overwrite Photos)
            Duplicate, // an identical copy is there: nothing is written
        } kind
            = New;
        int number = 1; // 1: the photo's own name; n: "name (n).ext"
        QString name;
    };

    // A photo of this archive that is on disk, for the copies that follow.
    struct PlacedPhoto
    {
        QString path;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        bool hasCrc = false;
        quint32 crc = 0;
    };

    void RecordNotWritten(CXArchiveItem item, int causeCode, int refusal);
    // Records a photo that is not written and, in a dry run, plans it as
    // refused. errorNumber says why when there is no refusal.
    void Refuse(const ArchiveEntry& entry, const CXArchiveItem& item, int refusal, int errorNumber = 0);
    // Tells a dry run's listener about one photo.
    void Plan(const ArchiveEntry& entry, const QString& destination, PlannedAction action,
        const QString& reason = QString()) const;
    // A dry run's photo placed in its folder (folderPath ends with "/"): what
    // it would do, remembered for the photos that follow.
    void PlanPlacement(const ArchiveEntry& entry, const QString& folderPath, const Placement& placement);
    // folder is -1 in a dry run whose folder is still to be made; folderPath
    // (ending with "/") finds the photos the dry run would have written there.
    Placement Place(
        int folder, const QString& folderPath, const QString& fileName, const ArchiveEntry& entry) const;
    PhotoOutcome Write(const ArchiveEntry& entry, int folder, CXArchiveItem item, const Placement& placement,
        const EntryReader& read);
    void RememberPlaced(const ArchiveEntry& entry, const QString& path, int fd);
    // Moves the file a photo replaces (path, in folder) to the Trash and
    // journals it. False when it stays where it is.
    bool TrashReplacedFile(int folder, const QString& path, QString& inTrash) const;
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
    // photo, else fallback; 0 where no cause codes are recorded.
    int SystemCause(int errorNumber, int fallback) const;

    const ExtractionContext& m_context;
    CXArchiveFile& m_record;
    bool m_causeCodes;
    Validation m_level;
    ExtractTarget m_mode;
    QString m_archiveFolder;
    QString m_folderName;
    bool m_autoMerge;
    TargetFolders m_folders;
    WrittenFiles m_ownWrittenFiles;
    WrittenFiles& m_writtenFiles;
    PlannedFiles m_ownPlannedFiles;
    PlannedFiles& m_plannedFiles; // empty unless in a dry run
    QHash<QString, PlacedPhoto> m_placed; // by entry name
    std::unique_ptr<WorkerThreads> m_checkWorkers; // made at the first check
    std::deque<PendingCheck> m_pending;
    qint64 m_pendingBytes = 0;
    bool m_result = true;
    int m_duplicatesSkipped = 0;
    int m_errorCount = 0;
    int m_photosExtracted = 0;
    quint64 m_bytesExtracted = 0;
};

// The status texts shown before and after an archive's listing.
void ReportListingStarts(const ExtractionContext& context);
void ReportListingEnds(const ExtractionContext& context);

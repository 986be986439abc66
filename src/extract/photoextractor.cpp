// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/photoextractor.h"

#include "archive/causecodes.h"
#include "extract/photodestination.h"
#include "extract/photofilewriter.h"
#include "imaging/imagedecoding.h"
#include "journal/runjournal.h"
#include "platform/trash.h"
#include "util/paths.h"
#include "util/pausegate.h"
#include "util/runstatus.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One check thread per processor. The extraction waits for the oldest check
// only when eight per processor are handed over: checks of photos of
// different sizes end out of order, and with fewer a processor would often
// find nothing queued while the oldest still runs. Each holds only a file
// descriptor; the photo data they may reach is bounded.
unsigned int CheckThreads()
{
    static const unsigned int count = std::max(1u, std::thread::hardware_concurrency());
    return count;
}
size_t ChecksInFlight()
{
    return 8 * size_t(CheckThreads());
}
constexpr qint64 kMaxCheckBytes = 48 * 1024 * 1024;
// How far "name (n).ext" counts before a photo is given up as not writable.
constexpr int kMaxNumberedNames = 9999;

const QString kSkippedText
    = QStringLiteral("Skipped, Archive Photos Match Existing Photos (Name, Size & Date)");

// A validation level the settings do not know gets the full check, never none.
Validation KnownLevel(Validation level)
{
    return level == Validation::Exists || level == Validation::SizeMatches ? level : Validation::LoadsAsImage;
}

std::pair<quint64, quint64> Identity(const struct statx& info)
{
    return { quint64(makedev(info.stx_dev_major, info.stx_dev_minor)), quint64(info.stx_ino) };
}

// The duplicate rule: a regular file of the entry's size whose modification or
// birth time equals the entry's time to the second, and whose bytes have the
// entry's CRC-32.
bool IsIdenticalCopy(
    int folder, const QByteArray& name, const struct statx& existing, const ArchiveEntry& entry)
{
    const bool sameTime = qint64(existing.stx_mtime.tv_sec) == entry.modified
        || ((existing.stx_mask & STATX_BTIME) && qint64(existing.stx_btime.tv_sec) == entry.modified);
    if (!S_ISREG(existing.stx_mode) || qint64(existing.stx_size) != entry.size || !sameTime || !entry.hasCrc)
        return false;
    const UniqueFd file(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    quint32 crc = 0;
    return file.IsValid() && FileCrc32(file.Get(), crc) && crc == entry.crc;
}

// The duplicate rule for a photo a dry run would have written: the file would
// have the earlier entry's size, time and CRC-32.
bool IsSamePlannedPhoto(const PlannedFile& planned, const ArchiveEntry& entry)
{
    return planned.size == entry.size && planned.modified == entry.modified && planned.hasCrc && entry.hasCrc
        && planned.crc == entry.crc;
}

// Reads a file this pass wrote, for a copy of it.
EntryReadResult ReadWrittenFile(int fd, const DataSink& sink)
{
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return { false, 0 };
        if (n == 0 || !sink(buffer.data(), qsizetype(n)))
            return {};
    }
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
    , m_level(KnownLevel(context.options.validation))
    , m_mode(ExtractionMode(context.options, record))
    , m_archiveFolder(PathFolder(record.GetPath(), true))
    , m_folderName(ContainerFolderName(context.options, record.GetPath()))
    , m_autoMerge(record.GetAutoMerge() != 0)
    , m_folders(m_archiveFolder, context.journal,
          context.dryRun ? TargetFolders::Access::ReadOnly : TargetFolders::Access::Write)
    , m_writtenFiles(context.writtenFiles ? *context.writtenFiles : m_ownWrittenFiles)
    , m_plannedFiles(context.plannedFiles ? *context.plannedFiles : m_ownPlannedFiles)
{
    NormalizeFolder(m_archiveFolder, true, false);
}

PhotoExtractor::~PhotoExtractor()
{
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
    if (!running.load())
        return false;
    return !m_context.gate || m_context.gate->Pass(running);
}

PhotoOutcome PhotoExtractor::Extract(const ArchiveEntry& entry, const EntryReader& read)
{
    const PhotoDestination destination
        = BuildPhotoDestination(m_archiveFolder, m_mode, m_folderName, entry.name, m_autoMerge);
    CXArchiveItem item(destination.fileName, destination.targetPath, entry.packedSize, entry.size);
    if (!destination.safe) {
        Refuse(entry, item, kRefusedUnsafePath);
        return PhotoOutcome::Untouched;
    }

    int errorNumber = 0;
    bool link = false;
    const int folder = m_folders.Open(destination.folders, errorNumber, link);
    // A dry run plans into the folders the real run would make.
    const bool folderToBeMade = m_context.dryRun && folder < 0 && !link && errorNumber == ENOENT;
    if (folder < 0 && !folderToBeMade) {
        Refuse(entry, item, link ? kRefusedSymbolicLink : kRefusedNone, errorNumber);
        return PhotoOutcome::Untouched;
    }
    const QString folderPath = PathFolder(destination.targetPath);
    const Placement placement = Place(folder, folderPath, destination.fileName, entry);
    if (m_context.dryRun) {
        PlanPlacement(entry, folderPath, placement);
        return PhotoOutcome::Untouched;
    }
    if (placement.kind == Placement::Duplicate) {
        ++m_duplicatesSkipped;
        const UniqueFd existing(::openat(folder, QFile::encodeName(placement.name).constData(),
            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        RememberPlaced(entry, folderPath + placement.name, existing.Get());
        return PhotoOutcome::Untouched;
    }
    StatusText(destination.fileName);
    return Write(entry, folder, item, placement, read);
}

void PhotoExtractor::Refuse(
    const ArchiveEntry& entry, const CXArchiveItem& item, int refusal, int errorNumber)
{
    RecordNotWritten(item, refusal == kRefusedNone ? SystemCause(errorNumber, kCauseFileError) : 0, refusal);
    Plan(entry, item.targetPath, PlannedAction::Refused,
        refusal == kRefusedNone ? CauseText(CauseFromErrno(errorNumber, kCauseFileError))
                                : RefusalText(refusal));
}

void PhotoExtractor::Plan(
    const ArchiveEntry& entry, const QString& destination, PlannedAction action, const QString& reason) const
{
    if (m_context.dryRun && m_context.planned)
        m_context.planned({ entry.name, destination, action, reason });
}

void PhotoExtractor::PlanPlacement(
    const ArchiveEntry& entry, const QString& folderPath, const Placement& placement)
{
    const QString path = folderPath + placement.name;
    PlannedAction action = PlannedAction::Duplicate;
    if (placement.kind == Placement::Replace)
        action = PlannedAction::Replace;
    else if (placement.kind == Placement::New)
        action = placement.number == 1 ? PlannedAction::New : PlannedAction::Renamed;
    // The file the photo would become, as the photos after it would meet it.
    if (action != PlannedAction::Duplicate)
        m_plannedFiles[path] = { entry.size, entry.modified, entry.hasCrc, entry.crc };
    m_placed.insert(entry.name, { path, 0, 0, entry.size, entry.hasCrc, entry.crc });
    Plan(entry, path, action);
}

PhotoExtractor::Placement PhotoExtractor::Place(
    int folder, const QString& folderPath, const QString& fileName, const ArchiveEntry& entry) const
{
    Placement placement;
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        placement.number = number;
        placement.name = NumberedFileName(fileName, number);
        // A photo the dry run would have written here: as a file of this run,
        // it is never replaced and is a duplicate only of the same photo.
        const auto planned = m_plannedFiles.find(folderPath + placement.name);
        if (planned != m_plannedFiles.end()) {
            if (IsSamePlannedPhoto(planned->second, entry)) {
                placement.kind = Placement::Duplicate;
                return placement;
            }
            continue;
        }
        if (folder < 0) {
            placement.kind = Placement::New;
            return placement;
        }
        const QByteArray name = QFile::encodeName(placement.name);
        struct statx existing = {};
        const unsigned int wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_INO;
        if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW, wanted, &existing) != 0) {
            // A name that cannot be looked at is tried all the same: its
            // write fails with the reason.
            placement.kind = Placement::New;
            return placement;
        }
        const bool writtenByThisRun = m_writtenFiles.count(Identity(existing)) != 0;
        if (number == 1 && m_context.options.overwritePhotos && S_ISREG(existing.stx_mode)
            && !writtenByThisRun) {
            placement.kind = Placement::Replace;
            return placement;
        }
        if (IsIdenticalCopy(folder, name, existing, entry)) {
            placement.kind = Placement::Duplicate;
            return placement;
        }
    }
    placement.kind = Placement::New;
    return placement;
}

void PhotoExtractor::ExtractCopy(const ArchiveEntry& entry, const QString& sourceName)
{
    const auto source = m_placed.constFind(sourceName);
    UniqueFd file;
    struct stat info = {};
    // A dry run reads no data: the copy is planned as a photo of the earlier
    // entry's data under its own name.
    if (source != m_placed.constEnd() && !m_context.dryRun) {
        file.Reset(::open(
            QFile::encodeName(source->path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // The file must still be the one this pass wrote or verified.
        if (file.IsValid()
            && (::fstat(file.Get(), &info) != 0 || quint64(info.st_dev) != source->device
                || quint64(info.st_ino) != source->inode))
            file.Reset();
    }
    if (source == m_placed.constEnd() || (!m_context.dryRun && !file.IsValid())) {
        LeaveOut(entry, kRefusedLinkEntry);
        return;
    }
    ArchiveEntry copy = entry;
    copy.size = source->size;
    copy.hasCrc = source->hasCrc;
    copy.crc = source->crc;
    Extract(copy, [&](const DataSink& sink) { return ReadWrittenFile(file.Get(), sink); });
}

void PhotoExtractor::LeaveOut(const ArchiveEntry& entry, int refusal)
{
    const PhotoDestination destination
        = BuildPhotoDestination(m_archiveFolder, m_mode, m_folderName, entry.name, m_autoMerge);
    // A name that leaves the folder is reported as such first.
    Refuse(entry, CXArchiveItem(destination.fileName, destination.targetPath, entry.packedSize, entry.size),
        destination.safe ? refusal : kRefusedUnsafePath);
}

void PhotoExtractor::RecordArchiveFailure(int refusal)
{
    RecordNotWritten(CXArchiveItem(QString(), m_record.GetPath(), 0, 0), 0, refusal);
}

void PhotoExtractor::RememberPlaced(const ArchiveEntry& entry, const QString& path, int fd)
{
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return;
    m_placed.insert(entry.name,
        { path, quint64(info.st_dev), quint64(info.st_ino), entry.size, entry.hasCrc, entry.crc });
}

PhotoOutcome PhotoExtractor::Write(const ArchiveEntry& entry, int folder, CXArchiveItem item,
    const Placement& placement, const EntryReader& read)
{
    // The photo is written under a temporary name and named only when it is
    // whole and checked, so a photo that fails never costs a file already there.
    const std::unique_ptr<PhotoFileWriter> made
        = m_context.makeWriter ? m_context.makeWriter() : std::make_unique<PhotoFileWriter>();
    PhotoFileWriter& writer = *made;
    int errorNumber = 0;
    if (!writer.Create(folder, errorNumber)) {
        RecordNotWritten(item, SystemCause(errorNumber, kCauseFileError), kRefusedNone);
        return PhotoOutcome::Untouched;
    }
    bool writeFailed = false;
    bool tooLarge = false;
    const EntryReadResult result = read([&](const char* data, qsizetype size) {
        // The declared size is a limit: one entry can never fill the disk.
        tooLarge = size > entry.size - writer.Written();
        writeFailed = !tooLarge && !writer.Write(data, size, errorNumber);
        return !tooLarge && !writeFailed;
    });
    if (tooLarge) {
        RecordNotWritten(item, 0, kFailedLargerThanDeclared);
        return PhotoOutcome::Done;
    }
    if (writeFailed) {
        RecordNotWritten(item, SystemCause(errorNumber, EIO), kRefusedNone);
        return PhotoOutcome::Done;
    }
    if (!result.ok) {
        // The reader's cause says why the data could not be read.
        RecordNotWritten(item, result.causeCode, kRefusedNone);
        return PhotoOutcome::ReaderFailed;
    }
    if (writer.Written() != entry.size) {
        RecordNotWritten(item, 0, kFailedSmallerThanDeclared);
        return PhotoOutcome::Done;
    }
    if (entry.hasCrc && writer.Crc() != entry.crc) {
        RecordNotWritten(item, 0, kFailedChecksum);
        return PhotoOutcome::Done;
    }

    const qint64 length = writer.Written();
    const bool checked = m_level == Validation::LoadsAsImage && IsCheckedAsImage(item.targetPath);
    const bool replace = placement.kind == Placement::Replace;
    // A photo that replaces a file passes its image check first.
    if (replace && checked) {
        CollectAllChecks();
        if (CheckPhotoFile(writer.File(), length) != PhotoCheck::Valid) {
            RecordNotWritten(item, 0, kFailedCheckKeptExisting);
            return PhotoOutcome::Done;
        }
    }
    // The file a photo replaces goes to the Trash first, from where it can
    // be restored; the photo then takes the free name.
    QString replacedInTrash;
    if (replace
        && !TrashReplacedFile(folder, PathFolder(item.targetPath) + placement.name, replacedInTrash)) {
        RecordNotWritten(item, 0, kFailedTrashKeptExisting);
        return PhotoOutcome::Done;
    }
    QString name = placement.name;
    for (int number = placement.number; !writer.Commit(name, entry.modified, false, errorNumber);) {
        // Another writer took the free name meanwhile: the next one is tried.
        if (replace || errorNumber != EEXIST || number >= kMaxNumberedNames) {
            if (replace)
                RestoreFromTrash(replacedInTrash, PathFolder(item.targetPath) + placement.name);
            RecordNotWritten(item, SystemCause(errorNumber, kCauseRenameFailed), kRefusedNone);
            return PhotoOutcome::Done;
        }
        name = NumberedFileName(item.fileName, ++number);
    }
    const QString path = PathFolder(item.targetPath) + name;
    if (name != item.fileName)
        item.writtenAs = path;
    struct stat info = {};
    if (::fstat(writer.File(), &info) == 0) {
        m_writtenFiles.insert({ quint64(info.st_dev), quint64(info.st_ino) });
        if (m_context.journal)
            m_context.journal->PhotoWritten(
                path, qint64(info.st_size), writer.Crc(), qint64(info.st_mtim.tv_sec), replacedInTrash);
    }
    RememberPlaced(entry, path, writer.File());
    StatusText(item.fileName);

    if (checked && !replace) {
        while (!m_pending.empty()
            && (m_pending.size() >= ChecksInFlight() || m_pendingBytes + length > kMaxCheckBytes))
            CollectOldestCheck();
        m_pendingBytes += length;
        if (!m_checkWorkers)
            m_checkWorkers = std::make_unique<WorkerThreads>(CheckThreads());
        // The check reads the photo through its own descriptor, so a later
        // photo that replaces the same name cannot change what is checked.
        std::packaged_task<PhotoCheck()> check(
            [file = writer.TakeFile(), length]() { return CheckPhotoFile(file.Get(), length); });
        m_pending.push_back({ item, length, m_checkWorkers->Run(std::move(check)) });
        return PhotoOutcome::Done;
    }
    CollectAllChecks();
    Settle(item, length, checked, true);
    return PhotoOutcome::Done;
}

bool PhotoExtractor::TrashReplacedFile(int folder, const QString& path, QString& inTrash) const
{
    // The file that goes must be the regular file the folder holds under that
    // name: a link or another file put in its way is given back.
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    struct stat before = {};
    struct stat after = {};
    if (::fstatat(folder, name.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(before.st_mode)
        || !MoveToTrash(path, &inTrash))
        return false;
    if (::lstat(QFile::encodeName(inTrash).constData(), &after) != 0 || after.st_dev != before.st_dev
        || after.st_ino != before.st_ino) {
        RestoreFromTrash(inTrash, path);
        return false;
    }
    if (m_context.journal)
        m_context.journal->Trashed(TrashedKind::ReplacedFile, path, inTrash);
    return true;
}

int PhotoExtractor::SystemCause(int errorNumber, int fallback) const
{
    return m_causeCodes ? CauseFromErrno(errorNumber, fallback) : 0;
}

bool PhotoExtractor::IsCheckedAsImage(const QString& path) const
{
    return ExtensionListed(path, m_context.options.imageFilters);
}

void PhotoExtractor::RecordNotWritten(CXArchiveItem item, int causeCode, int refusal)
{
    CollectAllChecks();
    item.errorCode = causeCode;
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
    const bool sizeMatches = item.size == length;
    bool ok = true;
    switch (m_level) {
    case Validation::Exists:
        item.saved = 1;
        break;
    case Validation::SizeMatches:
        item.saved = 1;
        item.sizeMatches = sizeMatches ? 1 : 0;
        ok = sizeMatches;
        break;
    case Validation::LoadsAsImage:
        item.saved = 1;
        item.sizeMatches = sizeMatches ? 1 : 0;
        if (checked)
            item.validImage = valid ? 1 : 0;
        ok = sizeMatches && (!checked || valid);
        break;
    }
    if (!ok) {
        item.errorCode = 0;
        m_record.AppendResult(item);
        ++m_errorCount;
        m_result = false;
    } else if (!item.writtenAs.isEmpty()) {
        // Not an error: the record names the file the photo was written as.
        item.saved = 1;
        m_record.AppendResult(item);
    }
    ++m_photosExtracted;
    m_bytesExtracted += quint64(length);
}

void PhotoExtractor::CollectOldestCheck()
{
    PendingCheck check = std::move(m_pending.front());
    m_pending.pop_front();
    m_pendingBytes -= check.length;
    const PhotoCheck result = check.valid.get();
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
    m_record.SetStopped(true);
    Abandon();
}

void PhotoExtractor::Abandon()
{
    m_result = false;
    CollectAllChecks();
    StoreCounters();
    StatusText(QString());
}

void PhotoExtractor::Finish(qsizetype photoCount)
{
    CollectAllChecks();
    StoreCounters();
    if (m_duplicatesSkipped == photoCount)
        StatusText(kSkippedText);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/foldersearch.h"

#include "platform/dirlisting.h"
#include "platform/filefacts.h"
#include "platform/fileidentity.h"
#include "util/logicalorder.h"
#include "util/messagepump.h"
#include "util/paths.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

// How often the calling thread dispatches messages while no folder arrives.
constexpr std::chrono::milliseconds kPumpInterval(10);

QString TrimmedRoot(const QString& root)
{
    QString trimmed = root.trimmed();
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed;
}

bool IsFolder(const QString& path, struct stat& info)
{
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool RecordLess(const FoundFile& a, const FoundFile& b)
{
    return CompareLogical(a.path, b.path) < 0;
}

const QString kFolderNameNotUtf8
    = QStringLiteral("The folder name is not valid UTF-8, so the folder was not searched");
const QString kFileNameNotUtf8 = QStringLiteral(
    "The file name is not valid UTF-8, so the archive cannot be opened; rename it to unpack it");
const QString kPathTooLong = QStringLiteral("The path is too long to be opened");
const QString kLinkLeavesTheFolder
    = QStringLiteral("The file is a symbolic link to a file outside the chosen folder");

QString UnreadableFolderReason(int errorNumber)
{
    if (errorNumber == ENAMETOOLONG)
        return QStringLiteral("The path is too long to be opened, so the folder was not searched");
    return QStringLiteral("The folder cannot be read (%1), so it was not searched")
        .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
}

} // namespace

std::mutex& ResultsLock()
{
    static std::mutex lock;
    return lock;
}

struct FolderSearch::Listing
{
    std::vector<FoundFile> files;
    std::vector<SkippedPath> skipped;
    int linksNotFollowed = 0;
    bool nonEmpty = false;
};

FolderSearch::FolderSearch(int threadCount, const QString& poolName, SearchProgressCallback callback)
    : m_callback(std::move(callback))
{
    Create(threadCount, poolName);
}

void FolderSearch::ClearResults()
{
    m_results.clear();
    m_folders.clear();
    m_folderCount = 0;
    m_linksNotFollowed = 0;
    m_skipped.clear();
}

// Sorting the folders costs as much as finding them, and a scan never reads
// them, so they are sorted when first asked for.
const QStringList& FolderSearch::Folders() const
{
    if (!m_foldersSorted) {
        std::sort(m_folders.begin(), m_folders.end(), LogicalLess());
        m_folders.erase(std::unique(m_folders.begin(), m_folders.end()), m_folders.end());
        m_foldersSorted = true;
    }
    return m_folders;
}

const FoundFile* FolderSearch::ResultAt(int index) const
{
    if (index < 0 || index >= ResultCount())
        return nullptr;
    return &m_results[size_t(index)];
}

bool FolderSearch::Search(const QString& root, const std::atomic<bool>& running, bool reset)
{
    if (reset)
        ClearResults();
    m_root = TrimmedRoot(root);
    m_extensions = m_extensions.trimmed().toLower();
    // Without workers nothing would ever list a folder.
    if (ThreadCount() == 0 || IsStopping())
        return false;
    struct stat info;
    if (!IsFolder(m_root, info) || (!m_recursive && !m_results.empty()))
        return !m_results.empty();

    m_running = &running;
    m_newRunStarts.clear();
    m_visited.clear();
    m_foundFolders.clear();
    SubmitFolder(m_root, true);
    WaitForJobs();
    m_running = nullptr;
    SortResults();

    m_foldersSorted = false;
    std::sort(m_skipped.begin(), m_skipped.end(),
        [](const SkippedPath& a, const SkippedPath& b) { return CompareLogical(a.path, b.path) < 0; });
    return !m_results.empty();
}

bool FolderSearch::Continues() const
{
    const std::atomic<bool>* running = m_running.load();
    return running && running->load() && !IsStopping();
}

void FolderSearch::SubmitFolder(const QString& folder, bool isRoot)
{
    ++m_pendingJobs;
    FolderJob job { folder, m_extensions, this, isRoot };
    // At the front: folders are listed depth first, while their parents are
    // still fresh in the caches, and the queue stays short.
    Submit([job] { job.search->RunFolderJob(job); }, false);
}

// Runs on a worker. Subfolders become jobs of their own as soon as they are
// seen; the calling thread hears about this folder once it has been listed.
void FolderSearch::RunFolderJob(const FolderJob& job)
{
    Listing listing;
    if (m_checkPoint)
        m_checkPoint();
    if (Continues()) {
        // One path lookup per folder: its identity comes from the open folder.
        const int fd = open(QFile::encodeName(job.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info;
        if (fd < 0)
            listing.skipped.push_back({ job.folder, UnreadableFolderReason(errno), false });
        else if (fstat(fd, &info) == 0 && ClaimFolder(info))
            ListFolder(job, fd, listing);
        else
            close(fd);
    }
    // Each folder's files are sorted here, on the worker; the calling thread
    // only merges the sorted runs.
    std::stable_sort(listing.files.begin(), listing.files.end(), RecordLess);
    MergeResults(listing.files);

    std::lock_guard guard(m_walkLock);
    if (listing.nonEmpty && !job.isRoot)
        m_foundFolders.append(job.folder);
    m_skipped.insert(m_skipped.end(), listing.skipped.begin(), listing.skipped.end());
    m_linksNotFollowed += listing.linksNotFollowed;
    // The calling thread collects found folders on its own rounds; waking it
    // for each one would cost more than the listing.
    if (--m_pendingJobs == 0)
        m_walkChanged.notify_all();
}

void FolderSearch::ListFolder(const FolderJob& job, int fd, Listing& listing)
{
    ListOpenDirectory(fd, [&](const DirEntry& entry) {
        if (!Continues())
            return false;
        listing.nonEmpty = true;
        if (entry.type == DirEntryType::Directory) {
            if (!m_recursive)
                return true;
            const QString path = JoinPath(job.folder, entry.name);
            if (entry.isSymlink)
                ++listing.linksNotFollowed;
            else if (!entry.nameDecodes)
                listing.skipped.push_back({ path, kFolderNameNotUtf8, false });
            else
                SubmitFolder(path, false);
        } else if (entry.type == DirEntryType::File && ExtensionInList(entry.name, job.extensions)) {
            ListFile(job, entry, listing);
        }
        return true;
    });
}

void FolderSearch::ListFile(const FolderJob& job, const DirEntry& entry, Listing& listing)
{
    FoundFile record;
    record.path = JoinPath(job.folder, entry.name);
    record.name = entry.name;
    if (!entry.nameDecodes) {
        listing.skipped.push_back({ record.path, kFileNameNotUtf8, true });
        return;
    }
    if (QFile::encodeName(record.path).size() >= PATH_MAX) {
        listing.skipped.push_back({ record.path, kPathTooLong, true });
        return;
    }
    if (entry.isSymlink && !ResolvesInside(record.path, m_root)) {
        listing.skipped.push_back({ record.path, kLinkLeavesTheFolder, false });
        return;
    }
    FileFacts facts;
    if (ReadFileFacts(record.path, facts)) {
        record.created = facts.created;
        record.modified = facts.modified;
        record.size = facts.size;
        record.hasFacts = true;
    }
    listing.files.push_back(record);
    if (m_callback) {
        record.tag = m_callbackContext;
        m_callback(record);
    }
}

void FolderSearch::MergeResults(std::vector<FoundFile>& found)
{
    if (found.empty())
        return;
    // Appended as a sorted run; the search merges the runs at its end.
    std::lock_guard guard(ResultsLock());
    m_newRunStarts.push_back(m_results.size());
    m_results.insert(
        m_results.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

// Merges the sorted runs into logical order, each path once; a path found by
// an earlier search without reset keeps its first record. The result is the
// one a stable sort of everything would give.
void FolderSearch::SortResults()
{
    std::lock_guard guard(ResultsLock());
    if (m_newRunStarts.empty())
        return;
    const size_t oldCount = m_newRunStarts.front();
    struct Run
    {
        size_t begin;
        size_t end;
    };
    std::vector<Run> runs;
    runs.reserve(m_newRunStarts.size());
    for (size_t i = 0; i < m_newRunStarts.size(); ++i)
        runs.push_back(
            { m_newRunStarts[i], i + 1 < m_newRunStarts.size() ? m_newRunStarts[i + 1] : m_results.size() });
    m_newRunStarts.clear();

    // Runs in the order of their first records: most folders' files then
    // follow each other whole, and merging two such runs costs one comparison.
    std::stable_sort(runs.begin(), runs.end(),
        [this](const Run& a, const Run& b) { return RecordLess(m_results[a.begin], m_results[b.begin]); });
    std::vector<FoundFile> merged;
    merged.reserve(m_results.size());
    std::move(m_results.begin(), m_results.begin() + std::ptrdiff_t(oldCount), std::back_inserter(merged));
    std::vector<size_t> bounds { oldCount };
    for (const Run& run : runs) {
        std::move(m_results.begin() + std::ptrdiff_t(run.begin), m_results.begin() + std::ptrdiff_t(run.end),
            std::back_inserter(merged));
        bounds.push_back(merged.size());
    }
    m_results = std::move(merged);

    // Neighbouring runs merged in pairs until one is left. The new paths are
    // all different (a folder is listed once), so only the earlier search's
    // records, merged in last from the left, can tie with them.
    const auto merge = [this](size_t begin, size_t middle, size_t end) {
        const auto first = m_results.begin();
        if (begin < middle && middle < end
            && RecordLess(first[std::ptrdiff_t(middle)], first[std::ptrdiff_t(middle - 1)]))
            std::inplace_merge(first + std::ptrdiff_t(begin), first + std::ptrdiff_t(middle),
                first + std::ptrdiff_t(end), RecordLess);
    };
    while (bounds.size() > 2) {
        std::vector<size_t> next { bounds.front() };
        for (size_t i = 1; i < bounds.size(); i += 2) {
            if (i + 1 < bounds.size()) {
                merge(bounds[i - 1], bounds[i], bounds[i + 1]);
                next.push_back(bounds[i + 1]);
            } else {
                next.push_back(bounds[i]);
            }
        }
        bounds.swap(next);
    }
    merge(0, oldCount, m_results.size());
    m_results.erase(std::unique(m_results.begin(), m_results.end(),
                        [](const FoundFile& a, const FoundFile& b) { return a.path == b.path; }),
        m_results.end());
}

// A folder is entered once per search, however many mounts show it.
bool FolderSearch::ClaimFolder(const struct stat& info)
{
    std::lock_guard guard(m_visitedLock);
    return m_visited.insert({ quint64(info.st_dev), quint64(info.st_ino) }).second;
}

// The calling thread's part: report each non-empty folder as the workers find
// it and keep messages flowing until every folder has been listed.
void FolderSearch::WaitForJobs()
{
    const std::atomic<bool>& running = *m_running.load();
    std::unique_lock lock(m_walkLock);
    for (;;) {
        QStringList found;
        found.swap(m_foundFolders);
        lock.unlock();
        for (const QString& folder : std::as_const(found)) {
            if (!running)
                break;
            ReportFolder(folder);
            PumpPendingMessages();
        }
        lock.lock();
        if (m_pendingJobs == 0 && m_foundFolders.isEmpty())
            break;
        if (IsStopping())
            break;
        m_walkChanged.wait_for(lock, kPumpInterval, [&] { return m_pendingJobs == 0; });
        lock.unlock();
        PumpPendingMessages();
        lock.lock();
    }
}

void FolderSearch::ReportFolder(const QString& folder)
{
    if (m_callback) {
        FoundFile record;
        record.tag = m_callbackContext;
        record.path = folder;
        record.name = PathFileTitle(folder, true);
        record.isFolder = true;
        m_callback(record);
    }
    m_folders.append(folder);
    ++m_folderCount;
}

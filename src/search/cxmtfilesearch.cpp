// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/cxmtfilesearch.h"

#include "platform/dirlisting.h"
#include "platform/filefacts.h"
#include "util/logicalorder.h"
#include "util/messagepump.h"
#include "util/paths.h"

#include <QFile>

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

bool PathLess(const CXMTFileData& record, const QString& path)
{
    return CompareLogical(record.path, path) < 0;
}

} // namespace

std::mutex& ResultsLock()
{
    static std::mutex lock;
    return lock;
}

struct CXMTFileSearch::Listing
{
    std::vector<CXMTFileData> files;
    QStringList links;
    bool nonEmpty = false;
};

CXMTFileSearch::CXMTFileSearch(int threadCount, const QString& poolName, SearchProgressCallback callback)
    : m_callback(std::move(callback))
{
    Create(threadCount, poolName);
}

void CXMTFileSearch::ClearResults()
{
    m_results.clear();
    m_folders.clear();
    m_folderCount = 0;
}

// Sorting the folders costs as much as finding them, and a scan never reads
// them, so they are sorted when first asked for.
const QStringList& CXMTFileSearch::Folders() const
{
    if (!m_foldersSorted) {
        std::sort(m_folders.begin(), m_folders.end(), LogicalLess());
        m_folders.erase(std::unique(m_folders.begin(), m_folders.end()), m_folders.end());
        m_foldersSorted = true;
    }
    return m_folders;
}

const CXMTFileData* CXMTFileSearch::ResultAt(int index) const
{
    if (index < 0 || index >= ResultCount())
        return nullptr;
    return &m_results[size_t(index)];
}

bool CXMTFileSearch::Search(const QString& root, const std::atomic<bool>& running, bool reset)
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
    m_visited.clear();
    m_foundFolders.clear();
    m_foundLinks.clear();
    SubmitFolder(m_root, true, false);
    WaitForJobs();
    m_running = nullptr;

    m_foldersSorted = false;
    return !m_results.empty();
}

bool CXMTFileSearch::Continues() const
{
    const std::atomic<bool>* running = m_running.load();
    return running && running->load() && !IsStopping();
}

void CXMTFileSearch::SubmitFolder(const QString& folder, bool isRoot, bool claimed)
{
    ++m_pendingJobs;
    FolderJob job { folder, m_extensions, this, isRoot, claimed };
    // At the front: folders are listed depth first, while their parents are
    // still fresh in the caches, and the queue stays short.
    Submit([job] { job.search->RunFolderJob(job); }, false);
}

// Runs on a worker. Subfolders become jobs of their own as soon as they are
// seen; the calling thread hears about this folder and its symbolic links
// once it has been listed.
void CXMTFileSearch::RunFolderJob(const FolderJob& job)
{
    Listing listing;
    if (m_checkPoint)
        m_checkPoint();
    if (Continues()) {
        // One path lookup per folder: its identity comes from the open folder.
        const int fd = open(QFile::encodeName(job.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info;
        if (fd >= 0 && (job.claimed || (fstat(fd, &info) == 0 && ClaimFolder(info))))
            ListFolder(job, fd, listing);
        else if (fd >= 0)
            close(fd);
    }
    MergeResults(listing.files);

    std::lock_guard guard(m_walkLock);
    if (listing.nonEmpty && !job.isRoot)
        m_foundFolders.append(job.folder);
    m_foundLinks += listing.links;
    // The calling thread collects found folders on its own rounds; waking it
    // for each one would cost more than the listing.
    if (--m_pendingJobs == 0)
        m_walkChanged.notify_all();
}

void CXMTFileSearch::ListFolder(const FolderJob& job, int fd, Listing& listing)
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
                listing.links.append(path);
            else
                SubmitFolder(path, false, false);
        } else if (entry.type == DirEntryType::File && ExtensionInList(entry.name, job.extensions)) {
            CXMTFileData record;
            record.path = JoinPath(job.folder, entry.name);
            record.name = entry.name;
            FileFacts facts;
            if (ReadFileFacts(record.path, facts)) {
                record.created = facts.created;
                record.modified = facts.modified;
                record.size = facts.size;
            }
            listing.files.push_back(record);
            if (m_callback) {
                record.tag = m_callbackContext;
                m_callback(record);
            }
        }
        return true;
    });
}

void CXMTFileSearch::MergeResults(std::vector<CXMTFileData>& found)
{
    if (found.empty())
        return;
    std::lock_guard guard(ResultsLock());
    for (CXMTFileData& record : found) {
        const auto at = std::lower_bound(m_results.begin(), m_results.end(), record.path, PathLess);
        if (at == m_results.end() || at->path != record.path)
            m_results.insert(at, std::move(record));
    }
}

// A folder is entered once per search, however many links lead to it.
bool CXMTFileSearch::ClaimFolder(const struct stat& info)
{
    std::lock_guard guard(m_visitedLock);
    return m_visited.insert({ quint64(info.st_dev), quint64(info.st_ino) }).second;
}

// The calling thread's part: report each non-empty folder as the workers find
// it, keep messages flowing, and follow symbolic links to folders only after
// every real folder has been listed, so which path reaches a folder first
// never depends on worker timing.
void CXMTFileSearch::WaitForJobs()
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
        if (m_pendingJobs == 0 && m_foundFolders.isEmpty()) {
            if (m_foundLinks.isEmpty() || !running)
                break;
            QStringList links;
            links.swap(m_foundLinks);
            lock.unlock();
            FollowLinks(links);
            lock.lock();
            continue;
        }
        if (IsStopping())
            break;
        m_walkChanged.wait_for(lock, kPumpInterval, [&] { return m_pendingJobs == 0; });
        lock.unlock();
        PumpPendingMessages();
        lock.lock();
    }
}

void CXMTFileSearch::ReportFolder(const QString& folder)
{
    if (m_callback) {
        CXMTFileData record;
        record.tag = m_callbackContext;
        record.path = folder;
        record.name = PathFileTitle(folder, true);
        record.isFolder = true;
        m_callback(record);
    }
    m_folders.append(folder);
    ++m_folderCount;
}

void CXMTFileSearch::FollowLinks(QStringList links)
{
    std::sort(links.begin(), links.end(), LogicalLess());
    for (const QString& link : std::as_const(links)) {
        struct stat info;
        if (Continues() && IsFolder(link, info) && ClaimFolder(info))
            SubmitFolder(link, false, true);
    }
}

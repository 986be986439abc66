// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/foundfile.h"
#include "search/threadpool.h"

#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

class FolderSearch;
struct DirEntry;
struct stat;

// One folder to list, handed to a pool worker.
struct FolderJob
{
    QString folder;
    QString extensions;
    FolderSearch* search = nullptr;
    // The root is listed even when empty and is never reported as a folder.
    bool isRoot = false;
};

// Finds the files below a folder whose extension is in a list. Each folder is
// listed once, by a pool worker; the calling thread reports the non-empty
// folders, keeps the folder list and dispatches pending messages until the
// search is done. Results stay sorted by path in logical order.
//
// The search stays inside the root: symbolic links to folders are counted,
// never followed, and a link to a file is a result only when the file it
// points to lies inside the root. Only regular files are results (a FIFO or
// device with a matching name is passed over). What it cannot hand on - a
// folder it cannot read, a path too long to open, a name that is not valid
// UTF-8, a link to a file outside the root - is listed with the reason.
class FolderSearch : public ThreadPool
{
public:
    FolderSearch(int threadCount, const QString& poolName, SearchProgressCallback callback = {});
    // Stops the workers before the search's own state goes.
    ~FolderSearch() override { Destroy(); }

    void SetCallbackContext(qintptr context) { m_callbackContext = context; }
    void SetCallback(SearchProgressCallback callback) { m_callback = std::move(callback); }
    void SetRecursive(bool recursive) { m_recursive = recursive; }
    // Trimmed and lower-cased; ".zip;.rar;" for an archive search.
    void SetExtensions(const QString& extensions) { m_extensions = extensions.trimmed().toLower(); }
    // Kept for the record; readdir has no large-fetch mode.
    // Called by a worker before each folder job; a run's pause gate holds the
    // workers there. Clearing the running flag inside it is honoured at once.
    void SetCheckPoint(std::function<void()> checkPoint) { m_checkPoint = std::move(checkPoint); }

    // Searches root while running stays set. With reset, earlier results,
    // folders and the folder count are cleared first; without it new results
    // are merged into the old ones. Returns true when results hold a file.
    // Clearing running makes it return promptly with what was found so far.
    bool Search(const QString& root, const std::atomic<bool>& running, bool reset);

    void ClearResults();
    int ResultCount() const { return int(m_results.size()); }
    // nullptr when index is out of range.
    const FoundFile* ResultAt(int index) const;
    const std::vector<FoundFile>& Results() const { return m_results; }
    // Non-empty folders below the root (the root itself is not counted).
    int FolderCount() const { return m_folderCount; }
    // Sorted in logical order, each folder once.
    const QStringList& Folders() const;
    // Symbolic links to folders the search passed over.
    int LinksNotFollowed() const { return m_linksNotFollowed; }
    // What the search saw but could not hand on, in logical order of path.
    const std::vector<SkippedPath>& Skipped() const { return m_skipped; }

private:
    struct Listing;

    bool Continues() const;
    void SubmitFolder(const QString& folder, bool isRoot);
    void RunFolderJob(const FolderJob& job);
    void ListFolder(const FolderJob& job, int fd, Listing& listing);
    void ListFile(const FolderJob& job, const DirEntry& entry, Listing& listing);
    void MergeResults(std::vector<FoundFile>& found);
    void SortResults();
    bool ClaimFolder(const struct stat& info);
    void WaitForJobs();
    void ReportFolder(const QString& folder);

    SearchProgressCallback m_callback;
    std::function<void()> m_checkPoint;
    qintptr m_callbackContext = 0;
    bool m_recursive = true;
    QString m_root;
    QString m_extensions;
    std::vector<FoundFile> m_results;
    // Where each sorted run of this search's results starts in m_results.
    std::vector<size_t> m_newRunStarts;
    mutable QStringList m_folders;
    mutable bool m_foldersSorted = true;
    int m_folderCount = 0;
    int m_linksNotFollowed = 0;
    std::vector<SkippedPath> m_skipped;
    // Read by workers; cleared when the search has ended.
    std::atomic<const std::atomic<bool>*> m_running = nullptr;

    // Shared between the calling thread and the workers during one search.
    std::mutex m_walkLock;
    std::condition_variable m_walkChanged;
    std::atomic<int> m_pendingJobs = 0;
    QStringList m_foundFolders;
    struct IdentityHash
    {
        size_t operator()(const std::pair<quint64, quint64>& id) const
        {
            return size_t(id.first * 1000003u ^ id.second);
        }
    };
    std::mutex m_visitedLock;
    // (device, inode) of every folder entered by the current search: a
    // folder mounted twice below the root is listed once.
    std::unordered_set<std::pair<quint64, quint64>, IdentityHash> m_visited;
};

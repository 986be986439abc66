// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/extractionanalysis.h"
#include "archive/backends/archivebackends.h"
#include "util/pausegate.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

class CXArchiveList;
class CXMTFileSearch;
class CXSettings;
class RunObserver;

// What a scan takes from the settings, fixed when it starts.
struct ScanOptions
{
    QString photoExtensions; // ImageFilters and OtherTypes composed
    AnalysisRules rules;
};

ScanOptions ScanOptionsFrom(const CXSettings& settings);

// A scan run: the folder search on the calling thread, then one worker that
// tests and analyses every found archive and files it in the catalogue.
// The window and the command line start, pause and stop it the same way.
class ScanRun
{
public:
    // open: how archives are opened; empty: OpenArchive.
    ScanRun(CXArchiveList& catalogue, RunObserver& observer, ArchiveOpener open = {});
    // Stops a running worker and waits for it.
    ~ScanRun();
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    // The settings the next scans go by.
    void SetOptions(ScanOptions options) { m_options = std::move(options); }

    // The engine half of starting a scan: hands the catalogue the photo
    // extension list, empties the catalogue and its lists, and searches
    // sourceFolder for ".zip;.rar;" on this thread, reporting every folder and
    // found file through the observer. What the search could not hand on is
    // filed at once, with its reason: archives that cannot be opened by their
    // path as invalid, folders and links passed over as skipped. Clearing
    // searching makes it return early. Returns the number of files found.
    int SearchFolder(const QString& sourceFolder, CXMTFileSearch& search, const std::atomic<bool>& searching);

    // Starts the worker over the files the search found, in their order.
    void StartScan(const QStringList& foundFiles);
    // Clears the running flag, lets the current archive finish and waits for
    // the worker while processing events. The worker then reports no
    // "scan finished". Does nothing when no worker runs or a stop is under way.
    void StopScan();
    // Waits for the worker to end by itself, processing events meanwhile.
    void WaitUntilDone();

    // Pausing closes the gate the worker passes before each archive; the
    // observer hears kStatePaused once the worker is held there.
    void Pause();
    void Resume();
    bool IsPaused() const { return m_gate.IsClosed(); }
    // True from StartScan until the worker has ended.
    bool IsRunning() const { return m_active.load(); }
    // True once StopScan has cleared the running flag of a started worker.
    bool StopRequested() const { return m_active.load() && m_running.load() == 0; }

    // Why a path was filed as invalid or skipped, where known ("" if not).
    QString InvalidReason(const QString& path) const { return m_invalidReasons.value(path); }
    const QHash<QString, QString>& InvalidReasons() const { return m_invalidReasons; }
    // Symbolic links to folders the folder search did not follow.
    int LinksNotFollowed() const { return m_linksNotFollowed; }

private:
    void Work(QStringList files);
    void ScanArchive(const QString& path);
    void JoinWorker();

    CXArchiveList& m_catalogue;
    RunObserver& m_observer;
    ArchiveOpener m_open;
    ScanOptions m_options;
    AnalysisRules m_rules; // of the scan that runs
    FolderFactsCache m_folderFacts;
    PauseGate m_gate;
    std::thread m_worker;
    std::atomic<int> m_running { 0 };
    std::atomic<bool> m_active { false };
    bool m_stopping = false;
    QHash<QString, QString> m_invalidReasons;
    int m_linksNotFollowed = 0;
};

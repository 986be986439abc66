// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/extractionanalysis.h"
#include "archive/backends/archivebackends.h"
#include "catalogue/cxarchivefile.h"
#include "reports/scanreport.h"
#include "search/foundfile.h"
#include "util/nameencoding.h"
#include "util/pausegate.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CXArchiveList;
class FolderSearch;
class CXSettings;
class RunObserver;

// What a scan takes from the settings, fixed when it starts.
struct ScanOptions
{
    QString photoExtensions; // ImageFilters and OtherTypes composed
    AnalysisRules rules;
    ArchiveNameEncodings nameEncodings; // setting: NameEncoding
};

ScanOptions ScanOptionsFrom(const CXSettings& settings);

// A scan run: the folder search on the calling thread, then one worker that
// tests and analyses every found archive and files it in the catalogue.
// The window and the command line start, pause and stop it the same way.
class ScanRun : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Idle,
        Searching, // the folder search runs on the calling thread
        Scanning, // the worker goes through the archives
        Paused, // the user paused it: the worker is held before its next archive
        Stopping, // a stop was asked for; the current archive is finished first
    };

    // open: how archives are opened; empty: OpenArchive.
    ScanRun(CXArchiveList& catalogue, RunObserver& observer, ArchiveOpener open = {});
    // Stops a running worker and waits for it.
    ~ScanRun() override;
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    // The settings the next scans go by.
    void SetOptions(ScanOptions options) { m_options = std::move(options); }

    // The engine half of starting a scan: hands the catalogue the photo
    // extension list, empties the catalogue and its lists, and searches
    // sourceFolder for the archive types on this thread, reporting every
    // folder and found file through the observer. What the search could not
    // hand on is filed at once, with its reason: archives that cannot be
    // opened by their path as invalid, folders and links passed over as
    // skipped. Clearing searching makes it return early. Returns the number
    // of files found.
    int SearchFolder(const QString& sourceFolder, FolderSearch& search, const std::atomic<bool>& searching);

    // Starts the worker over the files the search found, in their order.
    void StartScan(const QStringList& foundFiles);
    // The same with the facts the search read of each file.
    void StartScan(std::vector<FoundFile> foundFiles);
    // Clears the running flag, lets the current archive finish and waits for
    // the worker. The run then ends without finished(true). Does nothing when
    // no worker runs or a stop is under way. Any thread may call it.
    void StopScan();
    // Waits for the worker to end by itself.
    void WaitUntilDone();

    // Pausing closes the gate the worker passes before each archive; the
    // observer hears kStatePaused once the worker is held there.
    void Pause();
    void Resume();
    // Holds the worker, without a status change, while a stop question is
    // asked; Release lets it go on (a paused scan stays paused).
    void HoldForQuestion();
    void ReleaseFromQuestion();

    State GetState() const;
    // True from StartScan until the worker has ended.
    bool IsRunning() const { return m_active.load(); }
    bool IsPaused() const;
    // True once StopScan has cleared the running flag of a started worker.
    bool StopRequested() const { return m_active.load() && m_running.load() == 0; }

    // What reading an archive came to: its test failed (with the reason and
    // its key), it holds no photo, or its photos were analysed.
    struct ArchiveReading
    {
        enum Outcome
        {
            Invalid,
            NoPhotos,
            Photos,
        };
        Outcome outcome;
        QString reason;
        QString reasonKey;
    };

    // Reads the catalogued archive at path again, its names stored without a
    // Unicode flag read as nameEncoding ("" for automatic), with the rules of
    // the last scan, and puts the new analysis in its record's place. A
    // reading without photos leaves the record as it was. Only while no scan
    // runs; an archive that is not catalogued reads as Invalid.
    ArchiveReading RescanArchive(const QString& path, const QString& nameEncoding);

    // Why a path was filed as invalid or skipped, where known ("" if not).
    QString InvalidReason(const QString& path) const { return m_invalidReasons.value(path); }
    // Its stable key, for the archives a backend refused ("" for the others).
    QString InvalidReasonKey(const QString& path) const { return m_invalidReasonKeys.value(path); }
    // Symbolic links to folders the folder search did not follow.
    int LinksNotFollowed() const { return m_linksNotFollowed; }
    // The scan report of the last scan of sourceFolder, without its elapsed time.
    ScanReportData Report(
        const QString& sourceFolder, const QDateTime& started, const QDateTime& finished) const;

signals:
    // The worker has ended: completed when it went through every archive,
    // false when it was stopped. Emitted on the worker's thread.
    void finished(bool completed);

private:
    void Work(std::vector<FoundFile> files);
    void ScanArchive(const FoundFile& file);
    // Tells the observer of the records read since it last heard of them.
    void HandOverRead();
    // Files the records read so far in the catalogue, together: one sort,
    // not one insertion each.
    void FileRead();
    // Tests and analyses the archive of record, filling in record when it
    // holds photos.
    ArchiveReading ReadArchive(const VolumeSet& volumes, const QString& nameEncoding, CXArchiveFile& record);
    void UpdateGate();

    CXArchiveList& m_catalogue;
    RunObserver& m_observer;
    ArchiveOpener m_open;
    ScanOptions m_options;
    AnalysisRules m_rules; // of the scan that runs
    ArchiveNameEncodings m_nameEncodings; // of the scan that runs
    FolderFactsCache m_folderFacts;
    QString m_lastScanFolder; // the worker's: the folder the observer last heard of
    // The worker's: records read and not yet filed, and how many of them the
    // observer has heard of.
    std::vector<CXArchiveFile> m_read;
    std::size_t m_readHandedOver = 0;
    PauseGate m_gate;
    std::thread m_worker;
    std::atomic<int> m_running { 0 };
    std::atomic<bool> m_active { false };
    std::atomic<bool> m_searching { false };
    mutable std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_stopping = false;
    bool m_userPaused = false;
    bool m_questionHold = false;
    QHash<QString, QString> m_invalidReasons;
    QHash<QString, QString> m_invalidReasonKeys;
    int m_linksNotFollowed = 0;
};

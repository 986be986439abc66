// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runs/unpackobserver.h"

#include <QMutex>
#include <QPointer>

#include <atomic>

class MainWindow;

// The window's side of what the scan and unpack workers report. Every call
// comes from a worker thread and is queued to the window's thread in order;
// the worker never waits for it. Questions and notices are shown on the
// window's thread and answer their query when the box closes.
class WindowRunObserver : public UnpackObserver, public UnpackQuestions
{
public:
    // How far the run has come, as its worker counted.
    struct Counts
    {
        int archivesDone = 0;
        // Of the archive being unpacked.
        qint64 photosInArchive = 0;
        quint64 bytesInArchive = 0;
        // Of the scan: files looked at of the files the search found.
        int examined = 0;
        int found = 0;
    };

    explicit WindowRunObserver(MainWindow& window);

    // Starts the counts of a new run; call before its worker starts.
    void ResetCounts();
    // The number of the scan whose reports follow, for the window to tell
    // them from the late reports of a scan before.
    void SetScanNumber(quint64 scan) { m_scanNumber = scan; }
    // The counts now. Progress reports are merged: one waits in the window's
    // queue at a time, and it reads the counts when it runs.
    Counts TakeCounts();

    void StatusText(int which, const QString& text) override;
    void StatusState(int state) override;
    void ScanFolder(const QString& folder) override;
    void EnsureRowVisible(int index) override;
    void RemoveRow(int index) override;
    void UncheckRow(int index) override;
    void TaskbarStep() override;
    void StopRequested(UnpackStopReason reason) override;
    void PhotoDone(quint64 bytes) override;
    void ArchiveExamined(int examined, int total) override;
    void ArchivesRead(const std::vector<CXArchiveFile>& records, std::size_t from) override;

    void AskDeleteArchive(const QString& text, bool moreToCome, const EngineQueryPtr& query) override;
    void ShowNotice(const QString& text, const EngineQueryPtr& query) override;

private:
    template <typename Call> void Queue(Call call);
    void QueueProgress();

    QPointer<MainWindow> m_window;
    QMutex m_countsLock;
    Counts m_counts;
    std::atomic<bool> m_progressQueued { false };
    std::atomic<quint64> m_scanNumber { 0 };
};

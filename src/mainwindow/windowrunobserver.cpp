// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/windowrunobserver.h"

#include "catalogue/cxarchivefile.h"
#include "controls/statusline.h"
#include "mainwindow/mainwindow.h"

#include <QMetaObject>

#include <memory>

WindowRunObserver::WindowRunObserver(MainWindow& window)
    : m_window(&window)
{
}

template <typename Call> void WindowRunObserver::Queue(Call call)
{
    // The QPointer copy lets the queued lambda check that the window still exists when it runs. If
    // the window is already gone, nothing is posted.
    QPointer<MainWindow> window = m_window;
    if (!window)
        return;
    // A queued call posts to the window's event loop and returns at once. Posted calls run in the
    // order they were posted.
    QMetaObject::invokeMethod(
        window.data(),
        [window, call] {
            if (window)
                call(*window);
        },
        Qt::QueuedConnection);
}

void WindowRunObserver::StatusText(int which, const QString& text)
{
    // The status line merges texts (the latest wins), so a fast worker never
    // floods the window's queue.
    if (m_window && m_window->Status())
        m_window->Status()->PostText(which, text);
}

void WindowRunObserver::StatusState(int state)
{
    Queue([state](MainWindow& window) { window.OnStatusState(state); });
}

void WindowRunObserver::ScanFolder(const QString& folder)
{
    Queue([folder](MainWindow& window) { window.OnScanFolder(folder); });
}

void WindowRunObserver::EnsureRowVisible(int index)
{
    Queue([index](MainWindow& window) { window.OnEnsureRowVisible(index); });
}

void WindowRunObserver::RemoveRow(int index)
{
    Queue([index](MainWindow& window) { window.OnRemoveRow(index); });
}

void WindowRunObserver::UncheckRow(int index)
{
    Queue([index](MainWindow& window) { window.OnUncheckRow(index); });
}

void WindowRunObserver::TaskbarStep()
{
    // The taskbar step is taken right on the worker thread, guarded by the taskbar's own mutex.
    if (m_window)
        m_window->Taskbar().Step(-1);
    {
        QMutexLocker lock(&m_countsLock);
        // An archive is finished, so the per-archive photo and byte counts start again at 0 for
        // the next one.
        ++m_counts.archivesDone;
        m_counts.photosInArchive = 0;
        m_counts.bytesInArchive = 0;
    }
    QueueProgress();
}

void WindowRunObserver::PhotoDone(quint64 bytes)
{
    {
        QMutexLocker lock(&m_countsLock);
        ++m_counts.photosInArchive;
        m_counts.bytesInArchive += bytes;
    }
    // Progress is posted only after the lock is released, so the window can take the counts
    // without waiting on this thread.
    QueueProgress();
}

void WindowRunObserver::ArchiveExamined(int examined, int total)
{
    {
        QMutexLocker lock(&m_countsLock);
        m_counts.examined = examined;
        m_counts.found = total;
    }
    QueueProgress();
}

void WindowRunObserver::ArchivesRead(const std::vector<CXArchiveFile>& records, std::size_t from)
{
    // Copies: the worker keeps its records until it files them.
    auto batch = std::make_shared<const std::vector<CXArchiveFile>>(
        records.begin() + std::ptrdiff_t(from), records.end());
    // The scan number is read when the batch is posted, not when it runs. This lets the window
    // drop a batch from an earlier scan that arrives late.
    const quint64 scan = m_scanNumber;
    Queue([scan, batch](MainWindow& window) { window.OnArchivesRead(scan, *batch); });
}

void WindowRunObserver::ResetCounts()
{
    QMutexLocker lock(&m_countsLock);
    m_counts = Counts();
}

WindowRunObserver::Counts WindowRunObserver::TakeCounts()
{
    // Cleared first: a report that comes after the counts were read queues
    // a new update.
    m_progressQueued = false;
    QMutexLocker lock(&m_countsLock);
    return m_counts;
}

void WindowRunObserver::QueueProgress()
{
    // exchange returns the previous flag, so only the first report after a TakeCounts posts
    // OnRunProgress. Later reports only change the counts, which that waiting call will read.
    if (!m_progressQueued.exchange(true))
        Queue([](MainWindow& window) { window.OnRunProgress(); });
}

void WindowRunObserver::StopRequested(UnpackStopReason reason)
{
    const bool noSpace = reason == UnpackStopReason::NotEnoughSpace;
    Queue([noSpace](MainWindow& window) { window.OnStopRequested(noSpace); });
}

void WindowRunObserver::AskDeleteArchive(const QString& text, bool moreToCome, const EngineQueryPtr& query)
{
    Queue([text, moreToCome, query](MainWindow& window) {
        // If the query was settled before the box's turn came, no box is shown and the query is
        // left as it is.
        if (query->IsSettled())
            return;
        window.BringToFront();
        const int answer = window.AskDeleteArchiveBox(text, moreToCome);
        query->Answer(answer);
    });
}

void WindowRunObserver::ShowNotice(const QString& text, const EngineQueryPtr& query)
{
    Queue([text, query](MainWindow& window) {
        if (!query->IsSettled())
            window.Inform(text);
        // The notice always answers 0, even when it was settled and no box was shown.
        // AskDeleteArchive, by contrast, leaves a settled query untouched.
        query->Answer(0);
    });
}

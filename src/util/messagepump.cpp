// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/messagepump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <unistd.h>

namespace {

bool OnUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // False before an application object exists, so callers can pump safely during startup or from
    // worker threads.
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void PumpPendingMessages()
{
    if (OnUiThread())
        QCoreApplication::processEvents();
}

bool WaitWithMessages(int milliseconds)
{
    if (milliseconds <= 0)
        return true;
    QElapsedTimer timer;
    timer.start();
    const bool uiThread = OnUiThread();
    // Each pass gives events at most 1 ms and then sleeps 1 ms; other threads only sleep.
    while (timer.elapsed() <= milliseconds) {
        if (uiThread)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::msleep(1);
    }
    return true;
}

int ProcessorCount()
{
    // sysconf gives -1 when unknown, so at least 1 is returned.
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? int(count) : 1;
}

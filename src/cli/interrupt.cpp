// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interrupt.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_interrupted { false };
std::atomic<bool> g_searchRunning { true };
// Self-pipe: the signal handler writes to g_pipe[1] and InterruptNotifier watches g_pipe[0]; both
// stay -1 when no pipe was made.
int g_pipe[2] = { -1, -1 };

// Does only atomic stores and a write. The pipe is non-blocking, so if it is full the byte is
// dropped instead of blocking the handler.
void OnInterrupt(int)
{
    g_interrupted.store(true);
    g_searchRunning.store(false);
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
}

} // namespace

void InstallInterruptHandler()
{
    // The pipe is made once. If that fails, both ends stay -1, so the handler skips the write and
    // no notifier watches; WasInterrupted still works.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool WasInterrupted()
{
    return g_interrupted.load();
}

std::atomic<bool>& SearchRunningFlag()
{
    return g_searchRunning;
}

InterruptNotifier::InterruptNotifier(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Drains every pending byte, so several presses give one signal per wake-up and old bytes
        // do not wake the notifier again.
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) { }
        emit interrupted();
    });
}

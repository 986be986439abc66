// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interrupt.h"

#include <csignal>

namespace {

std::atomic<bool> g_interrupted { false };
std::atomic<bool> g_searchRunning { true };

void OnInterrupt(int)
{
    g_interrupted.store(true);
    g_searchRunning.store(false);
}

} // namespace

void InstallInterruptHandler()
{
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

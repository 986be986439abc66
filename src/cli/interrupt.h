// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// Ctrl-C: the first press asks the run to stop as Stop does; the command then
// ends with status 130.
void InstallInterruptHandler();
bool WasInterrupted();
// Cleared by Ctrl-C; the folder search runs while it is set.
std::atomic<bool>& SearchRunningFlag();

constexpr int kExitInterrupted = 130;

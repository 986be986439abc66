// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Processes pending events when called on the UI thread; does nothing on any
// other thread or before an application object exists.
void PumpPendingMessages();

// Waits the given milliseconds while processing events. Always true.
bool WaitWithMessages(int milliseconds);

// Number of logical processors.
int ProcessorCount();

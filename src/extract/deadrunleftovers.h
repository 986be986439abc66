// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tidies a folder after runs that were killed: removes the temporary photo
// files (".pictrove-PID-N.part") of processes that no longer run, and gives
// the files of an archive whose removal such a process had begun
// (".NAME.pictrove-PID-delete") their own names back, while those are free.
// Files of processes that still run, this one included, are left alone.
void TidyAfterDeadRuns(int folderFd);

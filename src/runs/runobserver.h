// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/runstatus.h"

#include <QString>

#include <cstddef>
#include <vector>

class CXArchiveFile;

// What the scan and unpack workers report. Calls come from the worker's thread
// (and, for the folder search, from the search's pool threads); the window's
// implementation queues them to the UI thread, the command line prints them.
// The ends of the runs are their finished signals.
class RunObserver : public StatusReporter
{
public:
    // The scan moves on to an archive in this folder (once per run of
    // archives in the same folder).
    virtual void ScanFolder(const QString& folder) = 0;
    // The scan has looked at examined of the total files the search found.
    virtual void ArchiveExamined(int examined, int total)
    {
        Q_UNUSED(examined);
        Q_UNUSED(total);
    }
    // Records the scan has read and will file in the catalogue at its end:
    // those from index from on are new since the last call. They stay the
    // worker's; an observer that wants them copies them.
    virtual void ArchivesRead(const std::vector<CXArchiveFile>& records, std::size_t from)
    {
        Q_UNUSED(records);
        Q_UNUSED(from);
    }
};

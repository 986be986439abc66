// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/backends/archivebackends.h"
#include "catalogue/cxarchivefile.h"
#include "extract/extractionoptions.h"
#include "extract/photoplan.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <utility>

class PauseGate;
class PhotoFileWriter;
class RunJournal;
class StatusReporter;

// Notices the extraction waits for while the user reads them (the "Error: %s"
// box). The window shows a message box; the command line prints the text.
class ExtractionNotices
{
public:
    virtual ~ExtractionNotices() = default;
    virtual void ShowError(const QString& message) = 0;
};

// The files an unpack run wrote, by device and inode. A later photo of the
// same run never replaces one of them, whatever Overwrite Photos says.
using WrittenFiles = std::set<std::pair<quint64, quint64>>;

// What one archive's extraction needs besides the archive's record.
struct ExtractionContext
{
    ExtractionOptions options;
    // The run's photo extension list (the catalogue's photoExtensions).
    QString photoExtensions;
    // The chosen folder: an archive that is a symbolic link is read only when
    // the file it points to lies inside it. Empty: the archive's own folder.
    QString sourceFolder;
    StatusReporter* observer = nullptr; // status texts and states; may be null
    ExtractionNotices* notices = nullptr; // may be null: notices are then dropped
    PauseGate* gate = nullptr; // passed before each photo; may be null
    WrittenFiles* writtenFiles = nullptr; // the run's; null: this archive's own
    // Hears every folder made and photo written; may be null.
    RunJournal* journal = nullptr;
    // With dryRun nothing is written and no folder made: planned is told
    // where each photo entry would go and what it would meet there, decided
    // by the same rules as a real run.
    bool dryRun = false;
    std::function<void(const PlannedPhoto& photo)> planned;
    // What the dry run would have written so far; null: this archive's own.
    PlannedFiles* plannedFiles = nullptr;
    // How the archive is opened; empty: OpenArchive.
    ArchiveOpener openArchive;
    // What the names stored without a Unicode flag are read as; empty: the
    // code page their bytes show.
    QString nameEncoding;
    // Told after each photo entry was handled (written, found already there,
    // left in the archive or failed), with the entry's size; may be empty.
    std::function<void(quint64 bytes)> photoDone;
    // Makes the writer of each photo; empty: a PhotoFileWriter.
    std::function<std::unique_ptr<PhotoFileWriter>()> makeWriter;
};

// Extracts and validates the photos of one catalogued archive beside it and
// records the results and counters in record. True only when the archive was
// read whole and every photo entry was written and validated or left out as a
// verified identical copy. running is read before the work starts and before
// each photo; a stop makes the result false and marks the record stopped.
// It records the identity of the archive's files as they were read (the
// record's read identity); an archive that changed while it was read fails
// with a message.
bool ExtractArchive(const ExtractionContext& context, CXArchiveFile& record, const std::atomic<int>& running);

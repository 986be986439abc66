// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxselitem.h"
#include "extract/photoplan.h"

#include <QList>
#include <QString>

#include <functional>
#include <set>

class CXArchiveList;
class ScanRun;

// What the unpack command prints about a finished run.
struct UnpackOutcome
{
    const CXArchiveList* catalogue = nullptr;
    CXSelection selection; // in run order
    int processed = 0; // the first `processed` archives of the selection were worked on
    std::set<int> extractedWhole; // catalogue indexes
    bool dryRun = false;
    // A dry run's planned photos of a catalogue index.
    std::function<QList<PlannedPhoto>(int)> planned;
    QString elapsed;
    // The scan the run went on from: what it passed over is printed too.
    const ScanRun* scan = nullptr;

    // "extracted", "stopped" (the run was stopped while it worked on the
    // archive), "errors" (some photo failed), "failed" (the archive could not
    // be opened or read whole) or "not processed" (the run ended before it).
    QString Result(int position) const;
    // True when every selected archive was extracted whole.
    bool AllExtracted() const;
    // True when an archive has a message: it could not be read, or it was
    // kept although the settings and the answers asked to remove it.
    bool AnyArchiveMessage() const;
};

// {"archives": [{"path", "result", ..., "message", "errors": [...], "renamed": [...]}],
// "processed"} with what the scan passed over; "renamed" lists the photos
// written beside an existing file under another name. A dry run adds each
// archive's "planned" photos: "entry", "destination", "action" (new, renamed,
// duplicate, replace or refused) and a refused photo's "reason".
QString UnpackJson(const UnpackOutcome& outcome);

// One block per archive (its result, counters and failed photos, or in a dry
// run where each photo would go and what it meets there), then the processed
// count.
QString UnpackText(const UnpackOutcome& outcome);

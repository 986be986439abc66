// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The status line's vocabulary, shared by the runs, the extraction and the
// front ends that show their progress.

// Which text of the status line a status text sets.
constexpr int kStatusMainText = 0;
constexpr int kStatusSecondText = 1;
constexpr int kStatusThirdText = 2;
constexpr int kStatusClearTexts = 3;

// States of the status line.
enum StatusState
{
    kStateReady = 0,
    kStateSearching = 1,
    kStateScanning = 2,
    kStateAddingToList = 3,
    kStateExtracting = 4,
    kStatePausing = 5,
    kStatePaused = 6,
    kStateValidating = 7,
    kStateInitializing = 8,
    kStateDeleting = 9,
    kStateRecycling = 10,
    kStateMoving = 11,
    kStateProcessing = 12,
};

// Where work reports its status texts and states. Calls may come from any
// thread. Texts are plain: a "%" in a path is shown as it is.
class StatusReporter
{
public:
    virtual ~StatusReporter() = default;
    virtual void StatusText(int which, const QString& text) = 0;
    virtual void StatusState(int state) = 0;
};

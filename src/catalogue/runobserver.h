// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Message numbers of the reports workers make to the window, kept for tracing.
constexpr int kMsgScanFinished = 0x8064;
constexpr int kMsgUnpackFinished = 0x8065;
constexpr int kMsgScanFolder = 0x8066;
constexpr int kMsgStatusText = 0x84E4;
constexpr int kMsgStatusState = 0x84E5;

// Which text of the status line a status text sets.
constexpr int kStatusMainText = 0;
constexpr int kStatusSecondText = 1;
constexpr int kStatusThirdText = 2;
constexpr int kStatusClearTexts = 3;

// States of the status line.
enum StatusState {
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

// What the scan and unpack workers report. Calls come from the worker's thread
// (and, for the folder search, from the search's pool threads); the window's
// implementation queues them to the UI thread, the command line prints them.
// Texts are plain: a "%" in a path is shown as it is.
class RunObserver
{
public:
    virtual ~RunObserver() = default;
    virtual void StatusText(int which, const QString& text) = 0;  // kMsgStatusText
    virtual void StatusState(int state) = 0;                      // kMsgStatusState
    virtual void ScanFolder(const QString& folder) = 0;           // kMsgScanFolder
    virtual void ScanFinished() = 0;                              // kMsgScanFinished
    virtual void UnpackFinished() = 0;                            // kMsgUnpackFinished
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runs/runobserver.h"
#include "util/enginequery.h"

#include <QString>

// Why the unpack run asks the window to run its Stop command (posted; the
// worker does not wait for it). Either way the run ends as aborted: the Stop
// command asks the user nothing.
enum class UnpackStopReason
{
    NotEnoughSpace,
    Cancelled, // Cancel in a deletion question
};

// What the unpack worker reports besides status texts and states. Every call
// comes from the worker thread and needs no answer: the window queues it to
// the UI thread in order, never dropping one; the command line prints it.
// Rows are named by the archive's catalogue index: the window finds the row
// anew each time, since deleted rows move the rows below them.
class UnpackObserver : public RunObserver
{
public:
    // The archive being worked on scrolls into view.
    virtual void EnsureRowVisible(int index) = 0;
    // The archive was removed: its row goes.
    virtual void RemoveRow(int index) = 0;
    // The archive was handled: its check box is cleared.
    virtual void UncheckRow(int index) = 0;
    // One more archive processed: the taskbar progress steps by one.
    virtual void TaskbarStep() = 0;
    // One more photo entry of the archive being worked on was handled; bytes
    // is its size.
    virtual void PhotoDone(quint64 bytes) { Q_UNUSED(bytes); }
    // The window's Stop command, posted.
    virtual void StopRequested(UnpackStopReason reason) = 0;
};

// The answers of the deletion question, as its buttons give them.
enum DeleteAnswer : int
{
    kDeleteYes = 0,
    kDeleteNo = 1,
    kDeleteCancel = 2,
    kDeleteYesToAll = 3,
    kDeleteNoToAll = 4,
};

// Questions and notices the unpack worker waits for. Both are called on the
// worker thread and must not wait for the user themselves (a terminal reader
// may, as long as it gives up once the query is cancelled): the window shows
// the box on the UI thread and answers the query when it is closed.
class UnpackQuestions
{
public:
    virtual ~UnpackQuestions() = default;
    // A question box with the question icon and the program's name as caption;
    // with moreToCome the buttons "&Yes", "&No", "Cancel", "Y&es to All" and
    // "N&o to All", otherwise "&Yes" and "&No". Answered with a DeleteAnswer.
    virtual void AskDeleteArchive(const QString& text, bool moreToCome, const EngineQueryPtr& query) = 0;
    // A notice with the information icon and an OK button (the "Error: %s"
    // of an extraction, the free-space message). Answered when dismissed.
    virtual void ShowNotice(const QString& text, const EngineQueryPtr& query) = 0;
};

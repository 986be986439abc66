// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <atomic>

class QSocketNotifier;

// Ctrl-C: the first press asks the run to stop as Stop does; the command then
// ends with status 130.
void InstallInterruptHandler();
bool WasInterrupted();
// Cleared by Ctrl-C; the folder search runs while it is set.
std::atomic<bool>& SearchRunningFlag();

constexpr int kExitInterrupted = 130;

// Tells the thread that made it about Ctrl-C through its event loop: the
// signal handler only writes to a pipe that this watches. A press before it
// was made is told as soon as the event loop runs.
class InterruptNotifier : public QObject
{
    Q_OBJECT

public:
    explicit InterruptNotifier(QObject* parent = nullptr);

signals:
    void interrupted();

private:
    QSocketNotifier* m_notifier = nullptr;
};

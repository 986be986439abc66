// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runs/unpackobserver.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// Records what the unpack run reports, in order, as short texts
// ("visible 2", "uncheck 1", "finished"...), and lets a test wait for one.
class RecordingObserver : public UnpackObserver
{
public:
    void StatusText(int which, const QString& text) override;
    void StatusState(int state) override;
    void ScanFolder(const QString&) override { }
    // The run's end: "finished" when it went through the whole selection.
    void RunEnded(bool completed)
    {
        if (completed)
            Record("finished");
    }
    void EnsureRowVisible(int index) override { Record(QStringLiteral("visible %1").arg(index)); }
    void RemoveRow(int index) override { Record(QStringLiteral("remove %1").arg(index)); }
    void UncheckRow(int index) override { Record(QStringLiteral("uncheck %1").arg(index)); }
    void TaskbarStep() override { Record("step"); }
    void StopRequested(UnpackStopReason reason) override;

    // The recorded events without status texts and states.
    QStringList Rows() const;
    QStringList Events() const;
    // Blocks until event has been recorded.
    void WaitFor(const QString& event);

private:
    void Record(const QString& event);

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QStringList m_events;
};

// Answers the run's questions from a script, on the worker thread, and keeps
// what it was asked. A question beyond the script is left open for the test.
class ScriptedQuestions : public UnpackQuestions
{
public:
    struct Asked
    {
        QString text;
        bool moreToCome = false;
    };

    void Script(std::deque<int> answers) { m_answers = std::move(answers); }
    // Notices are answered at once unless this is called.
    void LeaveNoticesOpen() { m_answerNotices = false; }
    void AskDeleteArchive(const QString& text, bool moreToCome, const EngineQueryPtr& query) override;
    void ShowNotice(const QString& text, const EngineQueryPtr& query) override;

    QList<Asked> Questions() const;
    QStringList Notices() const;
    // Blocks until a question or notice is left open, and returns it.
    EngineQueryPtr WaitForOpenQuery();

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<int> m_answers;
    QList<Asked> m_questions;
    QStringList m_notices;
    bool m_answerNotices = true;
    EngineQueryPtr m_open;
};

// A one-shot signal between the test and the worker thread.
class Signal
{
public:
    void Raise();
    void Wait();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_raised = false;
};

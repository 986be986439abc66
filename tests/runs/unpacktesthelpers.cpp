// SPDX-License-Identifier: GPL-3.0-or-later
#include "unpacktesthelpers.h"

// Each status text becomes one "text" event, which Rows later filters out.
void RecordingObserver::StatusText(int which, const QString& text)
{
    Record(QStringLiteral("text %1 %2").arg(which).arg(text));
}

void RecordingObserver::StatusState(int state)
{
    Record(QStringLiteral("state %1").arg(state));
}

void RecordingObserver::StopRequested(UnpackStopReason reason)
{
    Record(reason == UnpackStopReason::Cancelled ? "stop cancelled" : "stop no space");
}

// The event is appended under the lock so that copies taken by Events stay consistent while worker
// threads record. The notify happens after the lock is released, so a woken WaitFor can take the
// lock at once.
void RecordingObserver::Record(const QString& event)
{
    {
        std::lock_guard lock(m_lock);
        m_events.append(event);
    }
    m_changed.notify_all();
}

QStringList RecordingObserver::Events() const
{
    std::lock_guard lock(m_lock);
    return m_events;
}

// Filters a copy made by Events, so the lock is held only while copying and not during the loop.
QStringList RecordingObserver::Rows() const
{
    QStringList rows;
    for (const QString& event : Events()) {
        if (!event.startsWith("text ") && !event.startsWith("state "))
            rows.append(event);
    }
    return rows;
}

void RecordingObserver::WaitFor(const QString& event)
{
    std::unique_lock lock(m_lock);
    // The predicate guards against spurious wakeups, and returns at once if the event was recorded
    // before the call.
    m_changed.wait(lock, [&] { return m_events.contains(event); });
}

void ScriptedQuestions::AskDeleteArchive(const QString& text, bool moreToCome, const EngineQueryPtr& query)
{
    std::lock_guard lock(m_lock);
    m_questions.append({ text, moreToCome });
    // Answers are used in order, one per question. For example, script {1, 0} answers the first
    // question with 1 and the second with 0. A third question is kept unanswered in m_open and any
    // waiters are woken.
    if (m_answers.empty()) {
        m_open = query;
        m_changed.notify_all();
        return;
    }
    // Answer is called while m_lock is still held.
    query->Answer(m_answers.front());
    m_answers.pop_front();
}

void ScriptedQuestions::ShowNotice(const QString& text, const EngineQueryPtr& query)
{
    std::lock_guard lock(m_lock);
    m_notices.append(text);
    if (m_answerNotices) {
        query->Answer(0);
        return;
    }
    // A later open query replaces any earlier one held in m_open.
    m_open = query;
    m_changed.notify_all();
}

QList<ScriptedQuestions::Asked> ScriptedQuestions::Questions() const
{
    std::lock_guard lock(m_lock);
    return m_questions;
}

QStringList ScriptedQuestions::Notices() const
{
    std::lock_guard lock(m_lock);
    return m_notices;
}

EngineQueryPtr ScriptedQuestions::WaitForOpenQuery()
{
    std::unique_lock lock(m_lock);
    // m_open is not cleared anywhere in this class, so once a query has been left open, every
    // later call returns at once with the latest one.
    m_changed.wait(lock, [&] { return m_open != nullptr; });
    return m_open;
}

void Signal::Raise()
{
    {
        std::lock_guard lock(m_lock);
        m_raised = true;
    }
    m_changed.notify_all();
}

void Signal::Wait()
{
    std::unique_lock lock(m_lock);
    // A raised signal is never lowered, so every Wait after the first Raise returns immediately.
    m_changed.wait(lock, [&] { return m_raised; });
}

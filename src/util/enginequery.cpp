// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/enginequery.h"

#include <algorithm>

// Lets a worker thread block on a question until another thread answers or cancels it, and keeps a
// list of a run's open questions so they can be cancelled together. An EngineQuery moves once from
// Open to Answered or Cancelled under its mutex and wakes every waiter. QueryBoard::Ask registers
// a query, shows it, waits, then unregisters it. CancelAll closes the board, so later asks return
// at once.
void EngineQuery::Answer(int answer)
{
    Settle(State::Answered, answer);
}

void EngineQuery::Cancel()
{
    Settle(State::Cancelled, 0);
}

void EngineQuery::Settle(State state, int answer)
{
    {
        std::lock_guard lock(m_lock);
        // Only the first settlement counts; a later Answer or Cancel returns here and leaves the
        // answer untouched.
        if (m_state != State::Open)
            return;
        m_state = state;
        m_answer = answer;
    }
    m_settled.notify_all();
}

bool EngineQuery::IsSettled() const
{
    std::lock_guard lock(m_lock);
    return m_state != State::Open;
}

bool EngineQuery::IsCancelled() const
{
    std::lock_guard lock(m_lock);
    return m_state == State::Cancelled;
}

std::optional<int> EngineQuery::Wait()
{
    std::unique_lock lock(m_lock);
    // The predicate covers spurious wake-ups and a query that was settled before Wait began.
    m_settled.wait(lock, [this] { return m_state != State::Open; });
    if (m_state == State::Cancelled)
        return std::nullopt;
    return m_answer;
}

std::optional<int> QueryBoard::Ask(const std::function<void(const EngineQueryPtr&)>& show)
{
    const auto query = std::make_shared<EngineQuery>();
    {
        std::lock_guard lock(m_lock);
        // A closed board refuses new queries, so no worker is left waiting on a query that nothing
        // would cancel.
        if (m_closed)
            return std::nullopt;
        m_open.push_back(query);
    }
    // show runs without the board's lock held, so it may answer the query or call CancelAll
    // without deadlocking.
    show(query);
    const std::optional<int> answer = query->Wait();
    std::lock_guard lock(m_lock);
    // CancelAll may already have swapped the query out of the list, and then the removal finds
    // nothing.
    m_open.erase(std::remove(m_open.begin(), m_open.end(), query), m_open.end());
    return answer;
}

void QueryBoard::CancelAll()
{
    std::vector<EngineQueryPtr> open;
    {
        std::lock_guard lock(m_lock);
        m_closed = true;
        // The list is taken out under the lock and cancelled outside it, so workers are woken
        // while the board is unlocked.
        open.swap(m_open);
    }
    for (const EngineQueryPtr& query : open)
        query->Cancel();
}

void QueryBoard::Reopen()
{
    std::lock_guard lock(m_lock);
    m_closed = false;
}

bool QueryBoard::IsClosed() const
{
    std::lock_guard lock(m_lock);
    return m_closed;
}

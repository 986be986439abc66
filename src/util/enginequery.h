// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// A question or notice a worker waits on: the worker blocks until another
// thread (the window, the terminal reader) answers it or it is cancelled.
// The first answer or cancellation wins; later ones change nothing.
class EngineQuery
{
public:
    void Answer(int answer);
    void Cancel();
    bool IsSettled() const;
    bool IsCancelled() const;

    // Blocks until the query is settled. The answer, or nothing when cancelled.
    std::optional<int> Wait();

private:
    enum class State
    {
        Open,
        Answered,
        Cancelled,
    };
    void Settle(State state, int answer);

    mutable std::mutex m_lock;
    std::condition_variable m_settled;
    State m_state = State::Open;
    int m_answer = 0;
};

using EngineQueryPtr = std::shared_ptr<EngineQuery>;

// The open queries of one run, so that Stop and closing the window can cancel
// them before they wait for the worker: no wait can then deadlock.
class QueryBoard
{
public:
    // Opens a query, hands it to show (which must not wait for the answer
    // itself unless it can see the query being cancelled) and waits for it.
    // Nothing when the query was cancelled or the board is closed.
    std::optional<int> Ask(const std::function<void(const EngineQueryPtr&)>& show);

    // Cancels every open query; queries asked later are cancelled at once
    // until Reopen.
    void CancelAll();
    void Reopen();
    bool IsClosed() const;

private:
    mutable std::mutex m_lock;
    std::vector<EngineQueryPtr> m_open;
    bool m_closed = false;
};

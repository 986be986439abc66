// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/enginequery.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Whichever of Answer and Cancel comes first decides Wait: an answer survives a later Cancel, and
// a cancelled query ignores a later Answer and yields nullopt.
TEST(EngineQuery, FirstAnswerOrCancelWins)
{
    EngineQuery answered;
    answered.Answer(3);
    answered.Cancel();
    EXPECT_EQ(answered.Wait(), 3);

    EngineQuery cancelled;
    cancelled.Cancel();
    cancelled.Answer(1);
    EXPECT_EQ(cancelled.Wait(), std::nullopt);
}

TEST(QueryBoard, AnswerFromAnotherThreadReachesTheWaitingWorker)
{
    QueryBoard board;
    EngineQueryPtr shown;
    std::thread ui;
    // Ask hands the new query to the callback and then blocks until it is answered; here the
    // answer comes from a separate thread started inside the callback.
    const std::optional<int> answer = board.Ask([&](const EngineQueryPtr& query) {
        shown = query;
        ui = std::thread([query] { query->Answer(4); });
    });
    // The thread is joined only after Ask has returned, so it stays joinable until here.
    ui.join();
    EXPECT_EQ(answer, 4);
}

TEST(QueryBoard, CancelAllWakesTheWorkerAndRefusesLaterQuestions)
{
    QueryBoard board;
    std::optional<int> answer = 0;
    EngineQueryPtr open;
    std::mutex lock;
    std::condition_variable shown;
    std::thread worker([&] {
        answer = board.Ask([&](const EngineQueryPtr& query) {
            std::lock_guard guard(lock);
            open = query;
            shown.notify_all();
        });
    });
    {
        std::unique_lock guard(lock);
        // Waits until the worker's callback has published the query, so CancelAll reaches a
        // question that is already open instead of running before Ask.
        shown.wait(guard, [&] { return open != nullptr; });
    }
    board.CancelAll();
    worker.join();
    EXPECT_EQ(answer, std::nullopt);

    bool asked = false;
    // After CancelAll, Ask returns nullopt at once without calling the callback, until Reopen
    // accepts questions again.
    EXPECT_EQ(board.Ask([&](const EngineQueryPtr&) { asked = true; }), std::nullopt);
    EXPECT_FALSE(asked);
    board.Reopen();
    EXPECT_EQ(board.Ask([](const EngineQueryPtr& query) { query->Answer(1); }), 1);
}

} // namespace

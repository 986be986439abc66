// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runs/unpackobserver.h"

#include <QString>

#include <cstdio>
#include <functional>

// How the command line answers the unpack run's deletion questions.
enum class CliAnswerMode
{
    Terminal, // asked on the terminal
    AlwaysYes, // --yes: Yes to All
    AlwaysNo, // no terminal and no --yes: nothing is deleted
};

// The answer a typed line gives to the deletion question ("y", "yes", "a" for
// Yes to All...), or -1 when it gives none. Cancel, Yes to All and No to All
// are answers only when moreToCome.
int ParseDeleteAnswer(const QString& line, bool moreToCome);

// Reads one line from fd, waiting until it comes, input ends (false) or giveUp
// says so (false).
bool ReadAnswerLine(int fd, QString& line, const std::function<bool()>& giveUp);

// Answers the unpack run's questions on the worker thread: by the mode, or by
// asking on the terminal (prompt on output, answer from the input descriptor).
// A question whose query is cancelled (Ctrl-C) stops waiting for input.
// Notices are printed on output and answered at once.
class CliQuestions : public UnpackQuestions
{
public:
    CliQuestions(CliAnswerMode mode, int inputFd, std::FILE* output);
    void AskDeleteArchive(const QString& text, bool moreToCome, const EngineQueryPtr& query) override;
    void ShowNotice(const QString& text, const EngineQueryPtr& query) override;

    // The yes-or-no question before the deletion after all archives, asked on
    // the terminal only when confirm (ConfirmDeleteArchive) is on; giveUp ends
    // the wait with no.
    bool ConfirmDeletion(const QString& text, bool confirm, const std::function<bool()>& giveUp);

private:
    int Ask(const QString& text, bool moreToCome, const std::function<bool()>& giveUp);

    CliAnswerMode m_mode;
    int m_inputFd;
    std::FILE* m_output;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliquestions.h"

#include <QByteArray>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// Bounds each wait in poll, so giveUp is checked at least every 100 ms while no key is pressed.
constexpr int kPollMs = 100;

} // namespace

// Matching ignores case and surrounding spaces, so " YES " gives kDeleteYes. With moreToCome
// false, "a" or "c" gives -1, and Ask shows the prompt again.
int ParseDeleteAnswer(const QString& line, bool moreToCome)
{
    const QString answer = line.trimmed().toLower();
    if (answer == QLatin1String("y") || answer == QLatin1String("yes"))
        return kDeleteYes;
    if (answer == QLatin1String("n") || answer == QLatin1String("no"))
        return kDeleteNo;
    if (!moreToCome)
        return -1;
    if (answer == QLatin1String("c") || answer == QLatin1String("cancel"))
        return kDeleteCancel;
    if (answer == QLatin1String("a") || answer == QLatin1String("yes to all"))
        return kDeleteYesToAll;
    if (answer == QLatin1String("o") || answer == QLatin1String("no to all"))
        return kDeleteNoToAll;
    return -1;
}

// Reads a single byte at a time, so nothing past the newline is taken from fd and the next
// question starts on unread input. A last line with no newline before input ends is dropped, and
// false is returned.
bool ReadAnswerLine(int fd, QString& line, const std::function<bool()>& giveUp)
{
    QByteArray bytes;
    for (;;) {
        if (giveUp && giveUp())
            return false;
        pollfd input = { fd, POLLIN, 0 };
        const int ready = poll(&input, 1, kPollMs);
        // EINTR from poll (a signal such as Ctrl-C) is not an error; the loop goes round again so
        // giveUp can end the wait.
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        char c;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of zero bytes means input ended; Ask then treats the question as answered no.
        if (got <= 0)
            return false;
        if (c == '\n') {
            line = QString::fromLocal8Bit(bytes);
            return true;
        }
        bytes += c;
    }
}

CliQuestions::CliQuestions(CliAnswerMode mode, int inputFd, std::FILE* output)
    : m_mode(mode)
    , m_inputFd(inputFd)
    , m_output(output)
{
}

// Prompts until a line parses. When input ends or giveUp stops the wait, a newline closes the
// prompt line and the answer is kDeleteNo, so a lost terminal never deletes.
int CliQuestions::Ask(const QString& text, bool moreToCome, const std::function<bool()>& giveUp)
{
    const char* choices = moreToCome ? "[y]es, [n]o, [c]ancel, yes to [a]ll, n[o] to all" : "[y]es, [n]o";
    for (;;) {
        std::fprintf(m_output, "\n%s\n%s? ", text.toLocal8Bit().constData(), choices);
        std::fflush(m_output);
        QString line;
        if (!ReadAnswerLine(m_inputFd, line, giveUp)) {
            std::fputc('\n', m_output);
            return kDeleteNo;
        }
        const int answer = ParseDeleteAnswer(line, moreToCome);
        if (answer >= 0)
            return answer;
    }
}

void CliQuestions::AskDeleteArchive(const QString& text, bool moreToCome, const EngineQueryPtr& query)
{
    switch (m_mode) {
    case CliAnswerMode::AlwaysYes:
        query->Answer(moreToCome ? kDeleteYesToAll : kDeleteYes);
        return;
    case CliAnswerMode::AlwaysNo:
        query->Answer(kDeleteNo);
        return;
    case CliAnswerMode::Terminal:
        // The lambda captures query by reference and is only called inside Ask, before this
        // function returns.
        query->Answer(Ask(text, moreToCome, [&] { return query->IsSettled(); }));
        return;
    }
}

void CliQuestions::ShowNotice(const QString& text, const EngineQueryPtr& query)
{
    std::fprintf(m_output, "pictrove-cli: %s\n", text.toLocal8Bit().constData());
    std::fflush(m_output);
    // A notice needs no reply, so its query is answered with 0 as soon as the text is printed.
    query->Answer(0);
}

bool CliQuestions::ConfirmDeletion(const QString& text, bool confirm, const std::function<bool()>& giveUp)
{
    switch (m_mode) {
    case CliAnswerMode::AlwaysYes:
        return true;
    case CliAnswerMode::AlwaysNo:
        return false;
    case CliAnswerMode::Terminal:
        // With confirm off, terminal mode agrees without asking. Otherwise only a typed yes
        // agrees, because end of input and giveUp both come back from Ask as kDeleteNo.
        return !confirm || Ask(text, false, giveUp) == kDeleteYes;
    }
    // Reached only for a mode value outside the three enumerators.
    return false;
}

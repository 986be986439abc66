// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/textfileerror.h"

#include <cerrno>
#include <cstring>

namespace {

// Each thread keeps its own text, so a failure on one thread never replaces what another thread is
// about to read; the text stays until the next failure on the same thread.
thread_local QString t_lastError;

// errno survives building and storing the text, so callers can still read it.
int Fail(const QString& text)
{
    // Assigning the QString can allocate and so change errno; saving and restoring it keeps the
    // failing call's code for the caller.
    const int saved = errno;
    t_lastError = text;
    errno = saved;
    return -2;
}

} // namespace

// Returns a copy of the calling thread's text.
QString TextFileLastError()
{
    return t_lastError;
}

void SetTextFileLastError(const QString& text)
{
    Fail(text);
}

QString SystemErrorMessage(int code)
{
    char buffer[256];
    // GNU strerror_r: thread-safe, may return a static text instead of buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    // A null result gives an empty text rather than a crash in the conversion.
    return text ? QString::fromLocal8Bit(text) : QString();
}

int FailOpenForReading(const QString& fileName)
{
    // errno is read before any string is built, because the formatting and SystemErrorMessage
    // could themselves change it.
    const int code = errno;
    return Fail(QStringLiteral("Cannot open file:\n\n%1\n\nerror %2 (%3)")
                    .arg(fileName, QString::number(code), SystemErrorMessage(code)));
}

int FailOpenForWriting(const QString& fileName)
{
    const int code = errno;
    return Fail(QStringLiteral("Cannot open file for writing:\n\n%1\n\nerror %2 (%3)")
                    .arg(fileName, QString::number(code), SystemErrorMessage(code)));
}

int FailReading(const QString& fileName)
{
    // As in the openers, the code is captured first; here it comes before the file name in the
    // text.
    const int code = errno;
    return Fail(QStringLiteral("Error %1 reading file:\n\n%2\n\n(%3)")
                    .arg(QString::number(code), fileName, SystemErrorMessage(code)));
}

int FailWriting(const QString& fileName)
{
    const int code = errno;
    return Fail(QStringLiteral("Error %1 writing to file:\n\n%2\n\n(%3)")
                    .arg(QString::number(code), fileName, SystemErrorMessage(code)));
}

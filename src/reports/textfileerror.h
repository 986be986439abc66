// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The failures of the encoded text-file module. Each one returns kTextFileError
// (-2) and leaves a text for the calling thread; errno stays as the failing
// system call set it.

// The last failure text of the calling thread; empty when none happened yet.
QString TextFileLastError();

// Sets the calling thread's failure text (errno is kept).
void SetTextFileLastError(const QString& text);

// The system's text for an error code ("No such file or directory").
QString SystemErrorMessage(int code);

// Each sets the matching failure text from errno and returns -2.
int FailOpenForReading(const QString& fileName);
int FailOpenForWriting(const QString& fileName);
int FailReading(const QString& fileName);
int FailWriting(const QString& fileName);

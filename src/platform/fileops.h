// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The message for a file system without room for the photos that go to it.
QString FreeSpaceMessage(const QString& mountPoint, quint64 required, quint64 available);

// Deletes the file, or moves it to the Trash. True when it no longer exists.
bool RemoveFile(const QString& path, bool toTrash);

// Without toTrash: deletes in order and stops at the first failure.
// With toTrash: moves every file to the Trash; true when all were moved.
bool RemoveFiles(const QStringList& paths, bool toTrash);

// Sets the modification and access time from local calendar times. Linux has
// no settable creation time; a creation time before 1970 is replaced by the
// modification time, as on systems that have one.
bool SetFileTimesLocal(const QString& path, const QDateTime& creation, const QDateTime& modification);

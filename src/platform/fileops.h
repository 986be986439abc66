// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Shows the free-space message to the user. The GUI installs one that opens a
// message box; without one the message is not shown anywhere.
using FreeSpaceMessageHandler = std::function<void(const QString& caption, const QString& message)>;
void SetFreeSpaceMessageHandler(FreeSpaceMessageHandler handler);

// True when the file system holding path has at least required bytes free.
// Otherwise, with showMessage, the message handler is called.
bool CheckFreeDiskSpace(quint64 required, const QString& path, bool showMessage);

// The message CheckFreeDiskSpace shows, for the given mount point and sizes.
QString FreeSpaceMessage(const QString& mountPoint, quint64 required, quint64 available);
// Shows that message through the installed handler.
void ShowFreeSpaceMessage(const QString& mountPoint, quint64 required, quint64 available);

// Deletes the file, or moves it to the Trash. True when it no longer exists.
bool RemoveFile(const QString& path, bool toTrash);

// Without toTrash: deletes in order and stops at the first failure.
// With toTrash: moves every file to the Trash; true when all were moved.
bool RemoveFiles(const QStringList& paths, bool toTrash);

// Sets the modification and access time from local calendar times. Linux has
// no settable creation time; a creation time before 1970 is replaced by the
// modification time, as on systems that have one.
bool SetFileTimesLocal(const QString& path, const QDateTime& creation, const QDateTime& modification);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fileidentity.h"

#include <QString>
#include <QStringList>

#include <vector>

// Renames from to to, never replacing a file at to (errno EEXIST then). The
// At form takes names inside one open folder.
bool RenameWithoutReplacing(const QString& from, const QString& to);
bool RenameWithoutReplacingAt(int folderFd, const char* from, const char* to);

// The hidden name a file of a set being deleted has in its folder until the
// set is gone: ".NAME.pictrove-PID-delete" (".pictrove-PID-N-delete" when the
// name would be too long).
QString StagingName(const QString& path);
// The file name a staging name stands for, and the process that gave it;
// false when name is not a staging name.
bool ParseStagingName(const QString& name, QString& originalName, qint64& pid);

struct FileSetRemoval
{
    bool removed = false;
    QString reason; // why the set was kept, when it was
    QStringList inTrash; // where each file went, when the set went to the Trash
};

// Deletes the files, or moves them to the Trash, all of them or none. Each
// path must still hold the file identities names (the same position); a file
// that no longer does keeps the whole set. Deleting first renames every file
// to its staging name, so that one file that cannot go keeps all of them
// (they are renamed back); the Trash takes them one by one and gives back
// those already taken when one cannot go.
FileSetRemoval RemoveFileSet(
    const QStringList& paths, const std::vector<FileIdentity>& identities, bool toTrash);

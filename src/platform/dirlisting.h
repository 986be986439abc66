// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

enum class DirEntryType
{
    File,
    Directory,
    Other
};

struct DirEntry
{
    QString name;
    // What the entry is; a symbolic link is resolved (a link to a folder is a
    // Directory; a dangling link is Other).
    DirEntryType type = DirEntryType::Other;
    bool isSymlink = false;
    // False when the name's bytes are not valid UTF-8: name then holds
    // replacement characters and does not lead back to the file.
    bool nameDecodes = true;
};

// Calls visit for each entry directly inside folder, "." and ".." left out,
// in the order the file system gives them. visit returns false to stop early.
// Uses readdir's d_type and only stats what it does not tell.
// Returns false when the folder cannot be opened.
bool ListDirectory(const QString& folder, const std::function<bool(const DirEntry&)>& visit);

// The same for a folder already opened with open(O_DIRECTORY), so a caller
// that needs the folder's identity (fstat) looks its path up only once.
// Takes ownership of fd and closes it. Returns false when fd is not a folder.
bool ListOpenDirectory(int fd, const std::function<bool(const DirEntry&)>& visit);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Moves a file or folder to the user's Trash (the freedesktop.org Trash that
// file managers show), from where it can be restored. True when it was moved;
// then pathInTrash, when given, names it inside the Trash. Otherwise error,
// when given, says why.
bool MoveToTrash(const QString& path, QString* pathInTrash = nullptr, QString* error = nullptr);

// Undoes a MoveToTrash: puts the file back at originalPath, unless something
// has taken that name meanwhile, and drops its Trash record. True when done.
bool RestoreFromTrash(const QString& pathInTrash, const QString& originalPath);

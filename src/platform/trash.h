// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Moves a file or folder to the user's Trash (the freedesktop.org Trash that
// file managers show), from where it can be restored. True when it was moved.
bool MoveToTrash(const QString& path);

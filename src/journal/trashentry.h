// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The ".trashinfo" record that belongs to a file in a Trash: "NAME.trashinfo"
// in the "info" folder beside the Trash's "files" folder.
QString TrashInfoPath(const QString& pathInTrash);

// The original path a ".trashinfo" record names (its Path= line, decoded; a
// relative one is taken from the top of the Trash's file system, the folder
// holding ".Trash-UID" or ".Trash/UID"). Empty when the record cannot be read.
QString TrashInfoOriginalPath(const QString& infoPath);

// True when pathInTrash names a file directly inside the "files" folder of a
// Trash: the home Trash, or ".Trash-UID" or ".Trash/UID" of this user at the
// top of a file system.
bool IsTrashFilePath(const QString& pathInTrash);

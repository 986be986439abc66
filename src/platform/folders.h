// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Lists the files directly inside folder whose extension is in the list,
// sorted logically, as bare names or full paths. Returns how many were listed;
// a missing or unreadable folder gives an empty list.
int ListFilesByExtension(
    const QString& folder, const QString& extensionList, QStringList& out, bool namesOnly);

// True when the folder directly holds at least one subfolder.
bool FolderHasSubfolder(const QString& folder);

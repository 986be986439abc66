// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folders.h"

#include "platform/dirlisting.h"
#include "util/logicalorder.h"
#include "util/messagepump.h"
#include "util/paths.h"

// The list is cleared first, so a folder that cannot be listed yields an empty list and a count of
// zero.
int ListFilesByExtension(
    const QString& folder, const QString& extensionList, QStringList& out, bool namesOnly)
{
    out.clear();
    const QString list = extensionList.trimmed().toLower();
    QString base = folder;
    // Drops one trailing slash so that joined paths do not double it, but leaves "/" whole because
    // of the size check: "/photos/" becomes "/photos", while "/" stays "/".
    if (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    ListDirectory(base, [&](const DirEntry& entry) {
        PumpPendingMessages();
        if (entry.type == DirEntryType::Directory || !ExtensionInList(entry.name, list))
            return true;
        // Entries go in one by one through InsertSortedUnique rather than by sorting once at the
        // end.
        InsertSortedUnique(out, namesOnly ? entry.name : JoinPath(base, entry.name));
        PumpPendingMessages();
        return true;
    });
    return int(out.size());
}

bool FolderHasSubfolder(const QString& folder)
{
    bool found = false;
    ListDirectory(folder, [&](const DirEntry& entry) {
        // Returning false stops the listing at the first subfolder, with found left true; any
        // earlier entry set it false and was overwritten.
        found = entry.type == DirEntryType::Directory;
        return !found;
    });
    return found;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"
#include "archive/entrylist.h"

#include <QString>
#include <QStringList>

// The listings every backend's archives go through. typeList is an extension
// list such as ".jpg;.png;": an entry is a photo when its extension is in it.

// What a listing of an archive for the analysis found.
struct ArchiveContents
{
    EntryList photos; // the photos to extract, in logical order of their names
    QStringList folders; // the folder set: lower-cased, logical order, each once
    quint64 unpackedTotal = 0; // of the photos
    quint64 packedTotal = 0;
    ArchiveError error; // how the walk ended
};

// Reads every entry: the photos to extract with their size totals, and the
// folder set as the backend's conventions name it. The entry filters
// (entryfilters.h) leave out hidden entries and macOS metadata. A reading
// that fails half-way keeps what was read.
ArchiveContents ListArchiveContents(
    ArchiveReader& reader, const ArchiveConventions& conventions, const QString& typeList);

// Every photo entry, the ones that stay in the archive (hidden ones, links)
// marked by their role, in logical order. False when the walk did not reach
// the archive's end (the reader's error says why); what was read is kept.
bool ListPhotoEntries(ArchiveReader& reader, const QString& typeList, EntryList& entries);

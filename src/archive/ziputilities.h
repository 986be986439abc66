// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/cxzipitem.h"
#include "archive/ziperrors.h"

#include <QString>
#include <QStringList>

// Read-only access to ZIP archives. typeList is an extension list such as
// ".jpg;.png;": an entry is a photo when its extension occurs in it. Every
// listing leaves out the entries the shared entry filters name (entryfilters.h).
// Each call opens and closes its own archive handle.
namespace ZipUtilities {

// True when the archive opens and its central directory reads. Otherwise
// errorCode is -1. Zip64 archives and archives over 4 GiB open like any other.
bool TestArchive(const QString& path, int& errorCode);

// The photos to extract (sizes left 0) and top-level folder names (lower case,
// logical order) of an archive, with the photos' total sizes. A folder is named
// by an entry directly inside it or by a directory entry one level down. False
// when the archive cannot be opened or an entry's record cannot be read; what
// was read is kept.
bool GetArchiveContents(const QString& path, const QString& typeList, CXZipItemList& items,
    QStringList& folders, quint64& unpackedTotal, quint64& packedTotal);

// The photo entries of an archive, without folders; with their sizes when
// readSizes. Photos left in the archive (hidden ones, links) are listed with
// their role. False when the archive cannot be opened or an entry's record
// cannot be read; what was read is kept.
bool GetArchiveItems(const QString& path, const QString& typeList, CXZipItemList& items, bool readSizes);

// Fills the sizes of the items from the central-directory records at their
// indexes; items whose record cannot be read keep 0.
void ReadItemSizes(const QString& path, CXZipItemList& items);

} // namespace ZipUtilities

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Names are entry names with "/" as separator; letter case does not matter.
// Every test goes by whole path components, never by substrings.

// macOS metadata, the only entries recognised as junk: a "__MACOSX" folder,
// an AppleDouble "._" file or a ".DS_Store" file.
bool IsMacMetadata(const QString& name);

// A component starts with a dot (a hidden folder or file); "." and ".." are
// not hidden names but unsafe ones, which the extraction refuses.
bool HasHiddenComponent(const QString& name);

// The folder-set filters of the listings, in this order:
// 1. a hidden entry that is not a folder and whose extension is not in typeList;
// 2. macOS metadata;
// 3. a hidden component.
// Returns true when the entry is left out.
bool IsFilteredEntry(const QString& name, bool hidden, bool isDirectory, const QString& typeList);

// What one archive entry is to the extraction. Every entry that is not a
// folder and whose extension is a photo type is a photo entry, and each photo
// entry ends written, verified as an identical copy, or recorded.
enum class EntryRole
{
    Other, // a folder, macOS metadata, or a file of another type
    Photo, // extracted
    HiddenPhoto, // in a hidden folder or with a hidden name: left in the archive
    LinkPhoto, // a symbolic link with a photo name: never written
};

EntryRole ClassifyEntry(const QString& name, bool isDirectory, bool isLink, const QString& typeList);

// Entry names inside archives use "/" or "\" as separator; the listings use "/".
QString NormalizeEntryName(const QString& name);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The entry filters every ZIP and RAR listing applies, in this order:
// 1. a hidden entry that is not a folder and whose extension is not in typeList;
// 2. a name containing "__macosx" or ".ds_store";
// 3. a name containing "/." (some path component below the top starts with a dot).
// name is the entry name with "/" as separator (case does not matter).
// Returns true when the entry is left out.
bool IsFilteredEntry(const QString& name, bool hidden, bool isDirectory, const QString& typeList);

// Entry names inside archives use "/" or "\" as separator; the listings use "/".
QString NormalizeEntryName(const QString& name);

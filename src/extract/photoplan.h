// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <map>

// What an unpack run would do with one photo entry.
enum class PlannedAction
{
    New, // written under its own name
    Renamed, // its name is taken by another file: written as "name (n).ext"
    Duplicate, // an identical copy is there: nothing is written
    Replace, // replaces the file of its name (Overwrite Photos)
    Refused, // never written: an unsafe name, a link in the way, a hidden photo...
};

// "new", "renamed", "duplicate", "replace" or "refused", as the command line's
// JSON names them.
QString PlannedActionName(PlannedAction action);

// One photo of a dry run: where it would go and what it would meet there.
struct PlannedPhoto
{
    QString entryName;
    // The final path: the numbered name when renamed, the identical copy's
    // path for a duplicate, the path it would have had when refused.
    QString destination;
    PlannedAction action = PlannedAction::New;
    QString reason; // why a refused photo is not written
};

// A photo a dry run would have written, as a later photo of the same run
// would find it: its size, time and CRC-32.
struct PlannedFile
{
    qint64 size = 0;
    qint64 modified = 0;
    bool hasCrc = false;
    quint32 crc = 0;
};

// The photos a dry run would have written, by full path, so that later photos
// of the same run meet them as a real run would meet the written files.
using PlannedFiles = std::map<QString, PlannedFile>;

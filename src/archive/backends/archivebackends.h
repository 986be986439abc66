// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"
#include "archive/archivetype.h"

#include <QString>

#include <functional>
#include <memory>

// The one place that knows the archive backends. Everything above it (the
// analysis, the extraction, the runs) opens archives through these functions
// and talks to the ArchiveReader they give.

// One backend: the archives it reads, the conventions they follow and how it
// opens them. A new backend is a folder below archive/ with these functions
// and one row in the table of archivebackends.cpp.
struct ArchiveBackend
{
    ArchiveType type; // the kind of archive it reads
    // Whether it reads this file of its type; null: every one. Rows of one
    // type are asked in table order.
    bool (*accepts)(const QString& path);
    const ArchiveConventions* conventions;
    // Opening is the archive's test: a reader that opens has read the
    // archive's directory or its first header. nameEncoding reads the names
    // stored without a Unicode flag; empty: detected from their bytes.
    std::unique_ptr<ArchiveReader> (*open)(
        const QString& path, ArchiveError& error, const QString& nameEncoding);
    // The file's place in a multi-volume set; null: the format has none.
    VolumeSet (*volumes)(const QString& path);
};

// The backend that reads path; null for a file of no archive type.
const ArchiveBackend* BackendFor(const QString& path);

// The conventions of path's archives; null for a file of no archive type.
const ArchiveConventions* ConventionsFor(const QString& path);

// Opens the archive with its backend. Nothing on failure, with error set.
// nameEncoding (an encoding util/nameencoding.h offers) reads the names of ZIP
// and RAR 4 entries stored without a Unicode flag; empty: the code page their
// bytes show.
std::unique_ptr<ArchiveReader> OpenArchive(
    const QString& path, ArchiveError& error, const QString& nameEncoding = QString());

// How the runs open archives: OpenArchive unless a test puts its own in place
// (to count the opens, or to act while a run is inside an archive).
using ArchiveOpener = std::function<std::unique_ptr<ArchiveReader>(
    const QString& path, ArchiveError&, const QString& nameEncoding)>;

// The file's place in a multi-volume set (a single archive for formats without sets).
VolumeSet ArchiveVolumes(const QString& path);

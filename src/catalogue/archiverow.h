// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingtypes.h"

#include <QString>
#include <QStringList>

class CXArchiveFile;
class CXSettings;

// The archive list's columns and cell texts, shared by the window's list and
// the command line's table.
enum ArchiveColumn
{
    kColumnName = 0,
    kColumnType,
    kColumnLastModified,
    kColumnSize,
    kColumnPhotos,
    kColumnFolders,
    kColumnMergeFolders,
    kColumnExtractTo,
    kArchiveColumnCount
};

QStringList ArchiveColumnTitles(const CXSettings& settings);

// The name shown for an archive: full path, path with the source folder
// replaced by "..", or file name, by DisplayArchiveNameAs.
QString ArchiveDisplayName(
    const CXArchiveFile& record, ArchiveNameDisplay displayAs, const QString& sourceFolder);

QStringList ArchiveRowTexts(
    const CXArchiveFile& record, const CXSettings& settings, const QString& sourceFolder);

// What the last unpack run did with an archive it worked on: "extracted"
// (read whole, every photo written or verified), "stopped" (the run was
// stopped in it), "errors" (some photo failed) or "failed" (the archive could
// not be opened or read whole). The command line and the window's rows say it.
QString UnpackResultText(const CXArchiveFile& record, bool extractedWhole);

// "Extract to Here", "Extract to Folder" or "".
QString VerdictText(ExtractTarget extractTo);

// "%m-%d-%Y  %I:%M:%S %p" in local time, always in English.
QString FormatListDateTime(qint64 secondsSinceEpoch);

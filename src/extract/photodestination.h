// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extract/extractionoptions.h"

#include <QString>
#include <QStringList>

class CXArchiveFile;

// Where the archive's photos go: the setting ExtractTo when it names a place
// (Here or Folder), else the archive's verdict.
ExtractTarget ExtractionMode(const ExtractionOptions& options, const CXArchiveFile& record);

// The name of the folder made for the archive's photos in Folder mode.
QString ContainerFolderName(const ExtractionOptions& options, const QString& archivePath);

// Where one photo goes.
struct PhotoDestination
{
    QString targetPath; // the full path, as the report shows it
    QString fileName;
    // The folders between the archive's folder and the photo, in order.
    QStringList folders;
    // False when the entry's name is absolute or steps out of its folder: the
    // photo is then never written.
    bool safe = true;
};

// archiveFolder ends with "/"; entryName uses "/" as separator. With autoMerge
// only the entry's bare file name is kept.
PhotoDestination BuildPhotoDestination(const QString& archiveFolder, ExtractTarget mode,
    const QString& folderName, const QString& entryName, bool autoMerge);

// The name a photo takes beside an existing file, as desktop file managers
// name copies: "name (2).ext", "name (3).ext"... number 1 is the name itself.
// A leading dot does not start the extension (".b.jpg" gives ".b (2).jpg").
QString NumberedFileName(const QString& fileName, int number);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class CXArchiveFile;
class CXSettings;

// Extraction modes: the archive's own folder, or a new folder named after it.
constexpr int kExtractHere = 1;
constexpr int kExtractToFolder = 2;

// The setting ExtractTo when it names a mode, else the archive's verdict.
int ExtractionMode(const CXSettings& settings, const CXArchiveFile& record);

// The name of the folder made for the archive's photos in kExtractToFolder mode.
QString ContainerFolderName(const CXSettings& settings, const QString& archivePath);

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
PhotoDestination BuildPhotoDestination(const QString& archiveFolder, int mode, const QString& folderName,
    const QString& entryName, bool autoMerge);

// The name a photo takes beside an existing file, as desktop file managers
// name copies: "name (2).ext", "name (3).ext"... number 1 is the name itself.
// A leading dot does not start the extension (".b.jpg" gives ".b (2).jpg").
QString NumberedFileName(const QString& fileName, int number);

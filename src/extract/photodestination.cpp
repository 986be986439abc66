// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/photodestination.h"

#include "catalogue/cxarchivefile.h"
#include "util/paths.h"
#include "util/textformat.h"

#include <algorithm>

namespace {

// Only exact components match: "..." or ".x" are ordinary names and pass.
bool IsDotComponent(const QString& component)
{
    return component == QLatin1String(".") || component == QLatin1String("..");
}

// An absolute name, or one with a "." or ".." component, could reach outside
// the folder it is meant for.
bool IsUnsafeName(const QString& name)
{
    if (name.startsWith(QLatin1Char('/')))
        return true;
    // A doubled "/" gives an empty component, which is not a dot one and so is allowed here.
    const QStringList components = name.split(QLatin1Char('/'));
    return std::any_of(components.begin(), components.end(), IsDotComponent);
}

} // namespace

ExtractTarget ExtractionMode(const ExtractionOptions& options, const CXArchiveFile& record)
{
    // Any other setting defers to what the archive record says.
    if (options.extractTo == ExtractTarget::Here || options.extractTo == ExtractTarget::Folder)
        return options.extractTo;
    return record.GetExtractTo();
}

QString ContainerFolderName(const ExtractionOptions& options, const QString& archivePath)
{
    const QString title = PathFileTitle(archivePath, false);
    return options.autoRenameContainer ? ConvertNameCase(title, int(options.containerCase)) : title;
}

PhotoDestination BuildPhotoDestination(const QString& archiveFolder, ExtractTarget mode,
    const QString& folderName, const QString& entryName, bool autoMerge)
{
    QString relative = entryName;
    // A dot followed by a space is joined up: "photo. jpg" becomes "photo.jpg".
    relative.replace(QLatin1String(". "), QLatin1String("."));
    if (autoMerge && relative.contains(QLatin1Char('/')))
        relative = relative.section(QLatin1Char('/'), -1);

    const QString inside
        = mode == ExtractTarget::Folder ? folderName + QLatin1Char('/') + relative : relative;
    PhotoDestination destination;
    // The name is checked as stored and as rewritten: ".. /x.jpg" becomes "../x.jpg".
    destination.safe = !IsUnsafeName(entryName) && !IsUnsafeName(inside) && !IsDotComponent(folderName);
    if (!destination.safe) {
        // An unsafe entry still gets a path and file name for the report, but no folders, and is
        // never written.
        destination.targetPath = archiveFolder + inside;
        destination.fileName = PathFileTitle(inside, true);
        return destination;
    }
    // Empty components (a doubled "/", an empty folder name) name no folder.
    destination.folders = inside.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    destination.fileName = destination.folders.isEmpty() ? QString() : destination.folders.takeLast();
    // A name that leaves nothing after the skipped components, such as an empty one, is unsafe
    // too.
    destination.safe = !destination.fileName.isEmpty();
    destination.targetPath = archiveFolder;
    // For inside "Trip//x/a.jpg": folders Trip and x, file a.jpg, path archiveFolder +
    // "Trip/x/a.jpg".
    for (const QString& folder : destination.folders)
        destination.targetPath += folder + QLatin1Char('/');
    destination.targetPath += destination.fileName;
    return destination;
}

QString NumberedFileName(const QString& fileName, int number)
{
    if (number <= 1)
        return fileName;
    qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // With no dot, or only a leading one, the number follows the whole name: ("README", 2) gives
    // "README (2)"; ("a.jpg", 3) gives "a (3).jpg".
    if (dot <= 0)
        dot = fileName.size();
    return fileName.left(dot) + QStringLiteral(" (%1)").arg(number) + fileName.mid(dot);
}

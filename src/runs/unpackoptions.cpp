// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/unpackoptions.h"

#include "settings/cxsettings.h"

namespace {

// Only the two delete choices delete: any other value keeps the archives.
bool DeletesArchives(const UnpackOptions& options)
{
    return options.afterExtraction == AfterExtractionAction::Delete
        || options.afterExtraction == AfterExtractionAction::MoveToTrash;
}

} // namespace

UnpackOptions UnpackOptionsFrom(const CXSettings& settings)
{
    // Reads every unpack setting once, so that the run works from fixed values.
    UnpackOptions options;
    options.extraction = ExtractionOptionsFrom(settings);
    options.afterExtraction = settings.AfterExtraction();
    options.whenToDelete = settings.WhenToDelete();
    options.confirmDeleteArchive = settings.ConfirmDeleteArchive();
    options.checkDiskSpace = settings.CheckDiskSpaceBeforeUnpacking();
    options.photoExtensions = UnpackPhotoExtensions(settings);
    options.nameEncodings.setting = settings.Text(SettingId::NameEncoding);
    return options;
}

QString UnpackPhotoExtensions(const CXSettings& settings)
{
    // Each "*." becomes ".", so "*.jpg" becomes ".jpg".
    return ComposePhotoExtensions(settings).replace(QStringLiteral("*."), QStringLiteral("."));
}

bool DeletesAfterEach(const UnpackOptions& options)
{
    // whenToDelete has a single value, so DeletesAfterEach and DeletesAfterAll are never both
    // true.
    return DeletesArchives(options) && options.whenToDelete == DeleteWhen::AfterEach;
}

bool DeletesAfterAll(const UnpackOptions& options)
{
    return DeletesArchives(options) && options.whenToDelete == DeleteWhen::AfterAll;
}

bool RemovesToTrash(const UnpackOptions& options)
{
    // Depends only on the action, not on when deletion happens.
    return options.afterExtraction == AfterExtractionAction::MoveToTrash;
}

bool ChecksSpaceBeforeUnpack(const UnpackOptions& options)
{
    const AfterExtractionAction action = options.afterExtraction;
    // Checked when the user asked and archives are kept, and always for Delete after all, even
    // with the setting off; Delete after each and MoveToTrash are never checked.
    return (options.checkDiskSpace && action == AfterExtractionAction::DoNothing)
        || (action == AfterExtractionAction::Delete && options.whenToDelete == DeleteWhen::AfterAll);
}

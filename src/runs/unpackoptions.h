// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extract/extractionoptions.h"
#include "util/nameencoding.h"

class CXSettings;

// What an unpack run takes from the settings, fixed at Go.
struct UnpackOptions
{
    ExtractionOptions extraction;
    AfterExtractionAction afterExtraction = AfterExtractionAction::DoNothing;
    DeleteWhen whenToDelete = DeleteWhen::AfterAll;
    bool confirmDeleteArchive = true;
    bool checkDiskSpace = true;
    // The run's photo extension list: ImageFilters followed by OtherTypes,
    // trimmed, lower-cased, every "*." made ".".
    QString photoExtensions;
    ArchiveNameEncodings nameEncodings; // setting: NameEncoding
};

UnpackOptions UnpackOptionsFrom(const CXSettings& settings);
QString UnpackPhotoExtensions(const CXSettings& settings);

// True when each archive is removed right after its extraction, or the
// archives once the whole run is done. A value of AfterExtraction or
// WhenToDelete outside its choices removes nothing.
bool DeletesAfterEach(const UnpackOptions& options);
bool DeletesAfterAll(const UnpackOptions& options);
// Removal moves the archives to the Trash.
bool RemovesToTrash(const UnpackOptions& options);

// True when Go checks the free space for all checked archives before the run.
bool ChecksSpaceBeforeUnpack(const UnpackOptions& options);

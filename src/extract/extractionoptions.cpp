// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/extractionoptions.h"

#include "settings/cxsettings.h"

ExtractionOptions ExtractionOptionsFrom(const CXSettings& settings)
{
    // Copied field by field into a value, so the run works from these and later setting changes do
    // not reach it.
    ExtractionOptions options;
    options.extractTo = settings.ExtractTo();
    options.autoRenameContainer = settings.AutoRenameContainer();
    options.containerCase = settings.ContainerRenameAction();
    options.validation = settings.ValidationLevel();
    options.imageFilters = settings.ImageFilters();
    options.overwritePhotos = settings.OverwritePhotos();
    return options;
}

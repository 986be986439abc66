// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingtypes.h"

#include <QString>

class CXSettings;

// What the extraction takes from the settings, fixed when a run starts: the
// window may change the settings while the run goes.
struct ExtractionOptions
{
    ExtractTarget extractTo = ExtractTarget::Analysis;
    bool autoRenameContainer = true;
    LetterCase containerCase = LetterCase::Title;
    Validation validation = Validation::SizeMatches;
    // The types that get the image check at the full validation level.
    QString imageFilters;
    bool overwritePhotos = false;
};

ExtractionOptions ExtractionOptionsFrom(const CXSettings& settings);

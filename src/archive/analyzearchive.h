// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/extractionanalysis.h"

class CXSettings;

// The analysis rules as the settings give them (switches, search actions and
// the parsed folder-name lists).
AnalysisRules RulesFromSettings(const CXSettings& settings);

// Lists the archive and decides how to extract it. typeList is the scan's
// photo extension list. Returns the photo count, or -1 (no photo, or the
// archive could not be listed). A listing that could not read the archive to
// its end sets the result's invalidReason.
namespace ZipUtilities {
int AnalyzeArchive(const AnalysisRules& rules, const QString& path, const QString& typeList,
    FolderFactsCache* folderFacts, AnalysisResult& result);
}
namespace RARUtilities {
int AnalyzeArchive(const AnalysisRules& rules, const QString& path, const QString& typeList,
    FolderFactsCache* folderFacts, AnalysisResult& result);
}

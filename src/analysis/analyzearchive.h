// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis/extractionanalysis.h"

class ArchiveReader;
class CXSettings;

// The analysis rules as the settings give them (switches, search actions and
// the parsed folder-name lists).
AnalysisRules RulesFromSettings(const CXSettings& settings);

// Lists the opened archive at path and decides how to extract it. typeList
// is the scan's photo extension list. Returns the photo count, or -1 (no
// photo). A listing that could not read the archive to its end sets the
// result's invalidReason.
int AnalyzeArchive(const AnalysisRules& rules, const QString& path, ArchiveReader& reader,
    const QString& typeList, FolderFactsCache* folderFacts, AnalysisResult& result);

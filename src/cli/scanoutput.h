// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class CXArchiveList;
class CXSettings;
class ScanRun;

// The scan's findings as a table like the window's list, then the invalid
// and skipped archives and the totals.
QString ScanTable(const CXArchiveList& catalogue, const CXSettings& settings, const ScanRun& run,
    const QString& sourceFolder);

// The scan's findings as one JSON document.
QString ScanJson(const CXArchiveList& catalogue, const QString& sourceFolder);

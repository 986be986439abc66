// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/jsonstream.h"

#include <QJsonObject>
#include <QString>

class CXArchiveList;
class CXSettings;
class ScanRun;

// The scan's findings as a table like the window's list, then the invalid
// and skipped archives and the totals.
QString ScanTable(const CXArchiveList& catalogue, const CXSettings& settings, const ScanRun& run,
    const QString& sourceFolder);

// The scan's findings as one JSON document, handed to out in pieces as it is
// written.
void WriteScanJson(const CXArchiveList& catalogue, const ScanRun& run, const QString& sourceFolder,
    const JsonStreamWriter::Sink& out);

// What the scan passed over: the invalid and skipped paths with their reasons
// and the symbolic links to folders not followed; the unpack command prints it
// too. As text, and as JSON members ("invalid", "skipped", "reasons",
// "linksNotFollowed").
QString PassedOverText(const CXArchiveList& catalogue, const ScanRun& run);
QJsonObject PassedOverJson(const CXArchiveList& catalogue, const ScanRun& run);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxselitem.h"

#include <QString>

#include <optional>
#include <vector>

class CXArchiveFile;
class CXArchiveList;
struct ExtractionOptions;

// The bytes of photos an archive writes, and the folder they go below: the
// archive's own folder, or the folder named after it there (which may be
// another file system mounted in its place).
struct PhotoSpaceNeed
{
    QString folder;
    quint64 bytes = 0;
};
PhotoSpaceNeed PhotoSpaceNeedOf(const ExtractionOptions& options, const CXArchiveFile& record);

// A file system without room for the photos that go to it.
struct SpaceShortfall
{
    QString mountPoint;
    quint64 required = 0;
    quint64 available = 0;
};

// Adds the needs up per file system and returns the first one (in the order
// of the needs) that has less free space than its photos take.
std::optional<SpaceShortfall> FindSpaceShortfall(const std::vector<PhotoSpaceNeed>& needs);

// The same for the selected archives of a run.
std::optional<SpaceShortfall> FindSpaceShortfall(
    const ExtractionOptions& options, const CXArchiveList& catalogue, const CXSelection& selection);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/photoextraction.h"

#include "archive/archivedisposal.h"
#include "catalogue/archivetype.h"

namespace {

bool ExtractByType(const ExtractionContext& context, CXArchiveFile& record, const std::atomic<int>& running)
{
    // Only ZIP and RAR have readers; any other kind returns false without touching the record.
    switch (ClassifyArchive(record.GetPath())) {
    case kArchiveZip:
        return ZipUtilities::ExtractArchive(context, record, running);
    case kArchiveRar:
        return RARUtilities::ExtractArchive(context, record, running);
    default:
        return false;
    }
}

} // namespace

bool ExtractArchive(const ExtractionContext& context, CXArchiveFile& record, const std::atomic<int>& running)
{
    if (!context.settings)
        return false;
    // An empty sourceFolder makes the archive's own folder the boundary.
    const QString boundary = context.sourceFolder.isEmpty() ? record.GetFolder() : context.sourceFolder;
    // Every path ArchiveFiles gives for the record is checked; one resolving outside the boundary
    // refuses the whole archive before any reading.
    for (const QString& path : ArchiveFiles(record)) {
        if (!ResolvesInside(path, boundary)) {
            record.SetArchiveMessage(QStringLiteral(
                "Not read: the archive is a symbolic link to a file outside the chosen folder."));
            return false;
        }
    }
    // The identity is taken before the reading and compared after it: a file
    // renamed over the archive, or written to, while it was read shows.
    const std::vector<FileIdentity> before = CurrentArchiveIdentity(record);
    const bool result = ExtractByType(context, record, running);
    // An empty identity, one that could not be taken, counts as a change too, so the extraction's
    // own result is dropped and the archive kept.
    if (before.empty() || CurrentArchiveIdentity(record) != before) {
        record.SetArchiveMessage(QStringLiteral("The archive changed while it was read; it was kept."));
        return false;
    }
    // The read identity is stored only when it held across the whole reading.
    record.SetReadIdentity(before);
    return result;
}

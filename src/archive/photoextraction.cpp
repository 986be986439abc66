// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/photoextraction.h"

#include "catalogue/archivetype.h"

bool ExtractArchive(const ExtractionContext& context, CXArchiveFile& record, const std::atomic<int>& running)
{
    if (!context.settings)
        return false;
    switch (ClassifyArchive(record.GetPath())) {
    case kArchiveZip:
        return ZipUtilities::ExtractArchive(context, record, running);
    case kArchiveRar:
        return RARUtilities::ExtractArchive(context, record, running);
    default:
        return false;
    }
}

#include "archive/photoextraction.h"

// Stands in until the photo extraction is merged; the tests script their own.
bool ExtractArchive(const ExtractionContext&, CXArchiveFile&, const std::atomic<int>&)
{
    return false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/photoextraction.h"

#include "archive/entryfilters.h"
#include "archive/photoextractor.h"
#include "archive/rarhandle.h"
#include "archive/rarresult.h"
#include "catalogue/runobserver.h"
#include "util/paths.h"

namespace RARUtilities {

namespace {

// The photos the extraction takes: those the listing of photo entries gives.
bool IsPhoto(const RarHeader& header, const QString& typeList)
{
    return !header.directory && !IsFilteredEntry(header.name, header.hidden, false, typeList)
        && ExtensionInList(header.name, typeList);
}

} // namespace

// A RAR archive is read strictly in order, so the photos are listed and
// extracted in one walk over the headers, with the archive opened once.
bool ExtractArchive(const ExtractionContext& context, CXArchiveFile& record, const std::atomic<int>& running)
{
    if (!context.settings)
        return false;
    if (!running.load()) {
        if (context.observer)
            context.observer->StatusText(kStatusMainText, QString());
        return true;
    }
    ReportListingStarts(context);
    int openResult = kRarSuccess;
    const auto handle = RarHandle::Open(record.GetPath(), RarOpenMode::Extract, openResult);
    if (!handle)
        return false;
    handle->SetEmptyPassword();
    ReportListingEnds(context);

    PhotoExtractor extractor(context, record, false);
    qsizetype photos = 0;
    RarHeader header;
    for (;;) {
        const int read = handle->ReadHeader(header);
        if (read == kRarEndArchive)
            break;
        // A header that cannot be read ends the walk; the photos after it were
        // never reached, so the archive's extraction failed.
        if (read != kRarSuccess) {
            extractor.MarkFailed();
            break;
        }
        if (!IsPhoto(header, context.photoExtensions)) {
            if (handle->Skip() != kRarSuccess) {
                extractor.MarkFailed();
                break;
            }
            continue;
        }
        ++photos;
        if (!extractor.Pass(running)) {
            handle->Close();
            extractor.Stop();
            return extractor.Result();
        }
        const PhotoEntry entry { header.name, header.packedSize, header.unpackedSize, header.modified };
        const PhotoOutcome outcome = extractor.Extract(entry, [&](const DataSink& sink) {
            return EntryReadResult { handle->ReadData(sink) == kRarSuccess, 0 };
        });
        if (outcome == PhotoOutcome::Untouched && handle->Skip() != kRarSuccess) {
            extractor.MarkFailed();
            break;
        }
    }
    handle->Close();
    extractor.Finish(photos);
    return extractor.Result();
}

} // namespace RARUtilities

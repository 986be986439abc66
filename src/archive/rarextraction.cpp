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

// Why a header walk that did not reach the archive's end failed.
int ArchiveFailureOf(int result)
{
    if (result == kRarIncomplete)
        return kArchiveIncomplete;
    if (result == kRarNoEndBlock)
        return kArchiveNoEndBlock;
    return kArchiveUnreadable;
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
        record.SetStopped(true);
        return false;
    }
    ReportListingStarts(context);
    int openResult = kRarSuccess;
    const auto handle = RarHandle::Open(record.GetPath(), RarOpenMode::Extract, openResult);
    ReportListingEnds(context);
    PhotoExtractor extractor(context, record, false);
    // An archive that no longer opens as it did in the scan says why.
    if (!handle) {
        extractor.RecordArchiveFailure(ArchiveFailureOf(openResult));
        extractor.Abandon();
        return false;
    }
    handle->SetEmptyPassword();
    qsizetype photos = 0;
    RarHeader header;
    int read = kRarSuccess;
    while ((read = handle->ReadHeader(header)) == kRarSuccess) {
        const EntryRole role
            = ClassifyEntry(header.name, header.directory, header.link, context.photoExtensions);
        PhotoOutcome outcome = PhotoOutcome::Untouched;
        if (role != EntryRole::Other) {
            ++photos;
            if (!extractor.Pass(running)) {
                handle->Close();
                extractor.Stop();
                return false;
            }
            const PhotoEntry entry { header.name, header.packedSize, header.unpackedSize, header.modified,
                header.hasCrc, header.crc };
            if (role != EntryRole::Photo)
                extractor.LeaveOut(
                    entry, role == EntryRole::HiddenPhoto ? kRefusedHidden : kRefusedLinkEntry);
            else if (!header.copyOf.isEmpty())
                extractor.ExtractCopy(entry, header.copyOf);
            else
                outcome = extractor.Extract(entry, [&](const DataSink& sink) {
                    return EntryReadResult { handle->ReadData(sink) == kRarSuccess, 0 };
                });
        }
        if (outcome == PhotoOutcome::Untouched && (read = handle->Skip()) != kRarSuccess)
            break;
    }
    // Only a walk that reached the end-of-archive block read the archive whole.
    if (read != kRarEndArchive)
        extractor.RecordArchiveFailure(ArchiveFailureOf(read));
    handle->Close();
    extractor.Finish(photos);
    return extractor.Result();
}

} // namespace RARUtilities

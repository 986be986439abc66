// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/photoextraction.h"

#include "archive/photoextractor.h"
#include "archive/ziperrors.h"
#include "archive/ziphandle.h"
#include "archive/ziputilities.h"
#include "catalogue/runobserver.h"

#include <vector>

namespace ZipUtilities {

namespace {

// Photos are streamed through this buffer; none is ever held whole.
constexpr size_t kBufferSize = 256 * 1024;

// Turns a libzip error into a failed read that carries its cause code.
EntryReadResult Failure(const zip_error_t* error)
{
    return { false, CauseCodeFromZipError(error) };
}

EntryReadResult ReadEntry(zip_t* archive, qint64 index, std::vector<char>& buffer, const DataSink& sink)
{
    // Clears any error an earlier entry left on the shared archive, so zip_get_error after a
    // failed open reports this entry's failure.
    zip_error_clear(archive);
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        return Failure(zip_get_error(archive));
    EntryReadResult result;
    for (;;) {
        // Reads at most kBufferSize bytes per call into the caller's buffer, which every entry of
        // the archive reuses.
        const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
        if (n < 0) {
            result = Failure(zip_file_get_error(file));
            break;
        }
        // A return of 0 marks the end of the entry. A sink returning false stops the read early
        // without recording a failure.
        if (n == 0 || !sink(buffer.data(), qsizetype(n)))
            break;
    }
    // Reached on every path once the entry has opened, including after a read error.
    zip_fclose(file);
    return result;
}

void ShowError(const ExtractionContext& context, int causeCode)
{
    if (context.notices)
        context.notices->ShowError(QStringLiteral("Error: %1").arg(GetErrorText(causeCode)));
}

} // namespace

bool ExtractArchive(const ExtractionContext& context, CXArchiveFile& record, const std::atomic<int>& running)
{
    if (!context.settings)
        return false;
    // When stopped before any work, the status text is cleared and the record is marked stopped;
    // no listing or extraction happens.
    if (!running.load()) {
        if (context.observer)
            context.observer->StatusText(kStatusMainText, QString());
        record.SetStopped(true);
        return false;
    }
    const QString& path = record.GetPath();
    ReportListingStarts(context);
    CXZipItemList items;
    // readSizes is true so each PhotoEntry carries packed and unpacked sizes. The listing opens
    // and closes its own handle, so the archive is opened again below.
    const bool listed = GetArchiveItems(path, context.photoExtensions, items, true);
    ReportListingEnds(context);

    PhotoExtractor extractor(context, record, true);
    int causeCode = 0;
    ZipHandle archive = OpenZipReadOnly(path, causeCode);
    if (!archive) {
        ShowError(context, causeCode);
        extractor.Abandon();
        return false;
    }
    // Entries that could not all be listed may hide photos: the archive is
    // never taken as extracted whole.
    if (!listed)
        extractor.RecordArchiveFailure(kArchiveUnreadable);
    std::vector<char> buffer(kBufferSize);
    for (qsizetype i = 0; i < items.GetSize(); ++i) {
        // Checked before each entry, so a stop request takes effect between photos.
        if (!extractor.Pass(running)) {
            extractor.Stop();
            return false;
        }
        const CXZipItem& item = items.ElementAt(i);
        const PhotoEntry entry { item.name, item.packedSize, item.size, item.modified, true, item.crc };
        // Hidden photos and link entries are recorded as left out with their reason; the listing
        // already dropped entries of role Other.
        if (item.role != EntryRole::Photo) {
            extractor.LeaveOut(
                entry, item.role == EntryRole::HiddenPhoto ? kRefusedHidden : kRefusedLinkEntry);
            continue;
        }
        const PhotoOutcome outcome = extractor.Extract(
            entry, [&](const DataSink& sink) { return ReadEntry(archive.get(), item.index, buffer, sink); });
        // Only a reader failure reopens the archive; any other outcome keeps the current handle
        // for the next entry.
        if (outcome != PhotoOutcome::ReaderFailed)
            continue;
        // After an entry's error the archive is read afresh; the entry is not
        // tried again.
        archive = OpenZipReadOnly(path, causeCode);
        if (!archive) {
            ShowError(context, causeCode);
            extractor.Abandon();
            return false;
        }
    }
    // The item count is passed so the extractor can weigh its outcomes against the listing.
    extractor.Finish(items.GetSize());
    return extractor.Result();
}

} // namespace ZipUtilities

// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/photoextraction.h"

#include "archive/archivelisting.h"
#include "archive/causecodes.h"
#include "extract/photoextractor.h"
#include "util/runstatus.h"

#include <QFileInfo>

namespace {

// What one photo entry becomes: left in the archive, a copy of an earlier
// photo, or written from its own data.
PhotoOutcome ExtractEntryData(
    PhotoExtractor& extractor, const ArchiveEntry& entry, EntryRole role, const EntryReader& read)
{
    if (role != EntryRole::Photo) {
        extractor.LeaveOut(entry, role == EntryRole::HiddenPhoto ? kRefusedHidden : kRefusedLinkEntry);
        return PhotoOutcome::Untouched;
    }
    if (!entry.copyOf.isEmpty()) {
        extractor.ExtractCopy(entry, entry.copyOf);
        return PhotoOutcome::Untouched;
    }
    return extractor.Extract(entry, read);
}

PhotoOutcome ExtractEntry(const ExtractionContext& context, PhotoExtractor& extractor,
    const ArchiveEntry& entry, EntryRole role, const EntryReader& read)
{
    const PhotoOutcome outcome = ExtractEntryData(extractor, entry, role, read);
    if (context.photoDone)
        context.photoDone(entry.size);
    return outcome;
}

// The entries whose data a walk in name order reads, in that order: the
// photos with data of their own (others are copies of earlier ones).
std::vector<qint64> DataReads(const EntryList& entries)
{
    std::vector<qint64> reads;
    for (const ListedEntry& entry : entries) {
        if (entry.role == EntryRole::Photo && entry.copyOf.isEmpty())
            reads.push_back(entry.index);
    }
    return reads;
}

// An archive that does not open (any more) says why, as its backend's
// conventions have it.
bool Unopenable(const ExtractionContext& context, const ArchiveConventions& conventions,
    PhotoExtractor& extractor, const ArchiveError& error)
{
    if (!conventions.noticeWhenUnopenable)
        extractor.RecordArchiveFailure(ArchiveRefusal(error.end));
    else if (context.notices)
        context.notices->ShowError(
            QStringLiteral("Error: %1").arg(error.text.isEmpty() ? CauseText(error.code) : error.text));
    extractor.Abandon();
    return false;
}

class Extraction
{
public:
    Extraction(const ExtractionContext& context, CXArchiveFile& record, const ArchiveConventions& conventions,
        const std::atomic<int>& running)
        : m_context(context)
        , m_record(record)
        , m_conventions(conventions)
        , m_running(running)
        , m_open(context.openArchive ? context.openArchive : ArchiveOpener(OpenArchive))
    {
    }

    bool Run()
    {
        ReportListingStarts(m_context);
        ArchiveError error;
        m_reader = m_open(m_record.GetPath(), error, m_context.nameEncoding);
        EntryList entries;
        bool listed = true;
        if (m_reader && m_conventions.extractInNameOrder)
            listed = ListPhotoEntries(*m_reader, m_context.photoExtensions, entries);
        ReportListingEnds(m_context);
        PhotoExtractor extractor(m_context, m_record, m_conventions.writeCauseCodes);
        // An archive that no longer opens as it did in the scan says why.
        if (!m_reader)
            return Unopenable(m_context, m_conventions, extractor, error);
        if (!m_conventions.extractInNameOrder)
            return InStoredOrder(extractor);
        // Entries that could not all be listed may hide photos: the archive
        // is never taken as extracted whole.
        if (!listed)
            extractor.RecordArchiveFailure(ArchiveRefusal(m_reader->End()));
        return InNameOrder(extractor, entries);
    }

private:
    bool InNameOrder(PhotoExtractor& extractor, const EntryList& entries)
    {
        // The image checks of the strictest level keep every processor busy:
        // reading ahead would only add work there.
        const bool readAhead = m_context.options.validation == Validation::Exists
            || m_context.options.validation == Validation::SizeMatches;
        const std::vector<qint64> reads = readAhead ? DataReads(entries) : std::vector<qint64>();
        m_reader->ExpectReads(reads);
        for (const ListedEntry& entry : entries) {
            if (!extractor.Pass(m_running)) {
                extractor.Stop();
                return false;
            }
            const PhotoOutcome outcome = ExtractEntry(m_context, extractor, entry, entry.role,
                [&](const DataSink& sink) { return m_reader->ReadDataAt(entry.index, sink); });
            if (outcome != PhotoOutcome::ReaderFailed)
                continue;
            // After an entry's error the archive is read afresh; the entry is
            // not tried again.
            ArchiveError error;
            m_reader = m_open(m_record.GetPath(), error, m_context.nameEncoding);
            if (!m_reader)
                return Unopenable(m_context, m_conventions, extractor, error);
            m_reader->ExpectReads(reads);
        }
        extractor.Finish(entries.size());
        return extractor.Result();
    }

    // The photos are extracted in the one walk over the entries, with the
    // archive opened once.
    bool InStoredOrder(PhotoExtractor& extractor)
    {
        qsizetype photos = 0;
        ArchiveEntry entry;
        while (m_reader->NextEntry(entry)) {
            const EntryRole role
                = ClassifyEntry(entry.name, entry.isDirectory, entry.isLink, m_context.photoExtensions);
            if (role == EntryRole::Other)
                continue;
            ++photos;
            if (!extractor.Pass(m_running)) {
                m_reader->Close();
                extractor.Stop();
                return false;
            }
            ExtractEntry(m_context, extractor, entry, role,
                [&](const DataSink& sink) { return m_reader->ReadData(sink); });
        }
        // Only a walk that reached the archive's end read it whole.
        if (m_reader->End() != ArchiveEnd::Whole)
            extractor.RecordArchiveFailure(ArchiveRefusal(m_reader->End()));
        m_reader->Close();
        extractor.Finish(photos);
        return extractor.Result();
    }

    const ExtractionContext& m_context;
    CXArchiveFile& m_record;
    const ArchiveConventions& m_conventions;
    const std::atomic<int>& m_running;
    ArchiveOpener m_open;
    std::unique_ptr<ArchiveReader> m_reader;
};

bool ExtractPhotos(const ExtractionContext& context, CXArchiveFile& record, const std::atomic<int>& running)
{
    const ArchiveConventions* conventions = ConventionsFor(record.GetPath());
    if (!conventions)
        return false;
    if (!running.load()) {
        if (context.observer)
            context.observer->StatusText(kStatusMainText, QString());
        record.SetStopped(true);
        return false;
    }
    return Extraction(context, record, *conventions, running).Run();
}

// Why an archive file that does not resolve inside the chosen folder is not
// read: it may simply be gone since the scan.
QString NotReadMessage(const QString& path)
{
    const QFileInfo file(path);
    if (file.isSymLink()) {
        return file.exists()
            ? QStringLiteral("Not read: the archive is a symbolic link to a file outside the chosen folder.")
            : QStringLiteral("Not read: the archive is a symbolic link to a file that no longer exists.");
    }
    if (!file.exists())
        return QStringLiteral("Not read: the archive is no longer there (moved or deleted since the scan).");
    return QStringLiteral("Not read: the archive is outside the chosen folder.");
}

} // namespace

bool ExtractArchive(const ExtractionContext& context, CXArchiveFile& record, const std::atomic<int>& running)
{
    const QString boundary = context.sourceFolder.isEmpty() ? record.GetFolder() : context.sourceFolder;
    for (const QString& path : ArchiveFiles(record)) {
        if (!ResolvesInside(path, boundary)) {
            record.SetArchiveMessage(NotReadMessage(path));
            return false;
        }
    }
    // The identity is taken before the reading and compared after it: a file
    // renamed over the archive, or written to, while it was read shows.
    const std::vector<FileIdentity> before = CurrentArchiveIdentity(record);
    const bool result = ExtractPhotos(context, record, running);
    if (before.empty() || CurrentArchiveIdentity(record) != before) {
        record.SetArchiveMessage(QStringLiteral("The archive changed while it was read; it was kept."));
        return false;
    }
    record.SetReadIdentity(before);
    return result;
}

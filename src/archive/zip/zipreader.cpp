// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/zipreader.h"

#include "archive/causecodes.h"
#include "archive/unarr/unarrzipentries.h"
#include "archive/zip/zipentry.h"
#include "archive/zip/ziperrors.h"
#include "archive/zip/ziphandle.h"
#include "util/workerthreads.h"

#include <libdeflate.h>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace ZipUtilities {

const ArchiveConventions kZipConventions {
    ArchiveConventions::FolderNaming::TopLevel,
    true, // extractInNameOrder
    true, // writeCauseCodes
    true, // noticeWhenUnopenable
};

namespace {

// Photos are streamed through this buffer.
constexpr size_t kBufferSize = 256 * 1024;
// Stored and deflated entries up to this size are read whole, inflated by
// libdeflate (about twice as fast as a streaming inflate) and checked with its
// CRC-32; larger ones stream.
constexpr zip_uint64_t kWholeInflateLimit = 16 * 1024 * 1024;
// Entries read ahead: enough that the read-ahead threads seldom wait for the
// caller or the caller for them. Their raw and inflated data stays within the
// byte bound, and so do the buffers kept for reuse.
constexpr size_t kReadAheadEntries = 8;
constexpr qint64 kReadAheadBytes = 16 * 1024 * 1024;

struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor* decompressor) const
    {
        libdeflate_free_decompressor(decompressor);
    }
};

// A small stored or deflated entry read in one piece: the raw data is read
// through libzip by the reader's thread, and inflated and checked against its
// size and CRC-32 by whichever thread calls Unpack.
struct WholeEntry
{
    // False when the entry is not such an entry or cannot be read: the
    // streaming read then reads it and reports what libzip finds.
    bool Read(zip_t* archive, zip_uint64_t index) { return Stat(archive, index) && ReadRaw(archive, index); }

    // The entry's facts; false when it is not read whole.
    bool Stat(zip_t* archive, zip_uint64_t index)
    {
        zip_stat_init(&stat);
        const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC
            | ZIP_STAT_ENCRYPTION_METHOD;
        return zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & needed) == needed
            && (stat.comp_method == ZIP_CM_DEFLATE || stat.comp_method == ZIP_CM_STORE)
            && stat.encryption_method == ZIP_EM_NONE && stat.size != 0 && stat.size <= kWholeInflateLimit
            && stat.comp_size <= kWholeInflateLimit;
    }

    bool ReadRaw(zip_t* archive, zip_uint64_t index)
    {
        zip_file_t* file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED);
        if (!file)
            return false;
        std::vector<char>& raw = Stored() ? plain : packed;
        raw.resize(size_t(stat.comp_size));
        const zip_int64_t read = zip_fread(file, raw.data(), raw.size());
        zip_fclose(file);
        return read == zip_int64_t(raw.size());
    }

    bool Unpack()
    {
        size_t plainSize = plain.size();
        if (!Stored()) {
            if (!decompressor)
                decompressor.reset(libdeflate_alloc_decompressor());
            plain.resize(size_t(stat.size));
            if (!decompressor
                || libdeflate_deflate_decompress(decompressor.get(), packed.data(), packed.size(),
                       plain.data(), plain.size(), &plainSize)
                    != LIBDEFLATE_SUCCESS)
                return false;
        }
        return plainSize == stat.size && libdeflate_crc32(0, plain.data(), plainSize) == stat.crc;
    }

    bool Stored() const { return stat.comp_method == ZIP_CM_STORE; }
    qint64 Bytes() const { return qint64(stat.comp_size) + (Stored() ? 0 : qint64(stat.size)); }
    qint64 Capacity() const { return qint64(packed.capacity() + plain.capacity()); }
    void Release()
    {
        packed = {};
        plain = {};
    }

    zip_stat_t stat {};
    std::vector<char> packed;
    std::vector<char> plain;
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor;
};

EntryReadResult Failure(const zip_error_t* error)
{
    return { false, CauseCodeFromZipError(error) };
}

// libzip holds every record of the central directory once the archive is
// open, so the entries can be read in any order.
class ZipReader : public ArchiveReader
{
public:
    ZipReader(ZipHandle archive, UniqueFd file, const QString& nameEncoding)
        : m_archive(std::move(archive))
        , m_count(zip_get_num_entries(m_archive.get(), 0))
        , m_file(std::move(file))
        , m_nameEncoding(ZipNameEncoding(m_archive.get(), nameEncoding))
    {
    }

    bool NextEntry(ArchiveEntry& entry) override
    {
        if (!m_archive || m_next >= m_count) {
            if (!m_archive)
                SetError({});
            return false;
        }
        // A record libzip cannot give (out of memory, a name it cannot
        // decode) ends the walk with what was read.
        const zip_uint64_t index = zip_uint64_t(m_next);
        ZipEntryInfo info;
        if (!ReadZipEntry(m_archive.get(), index, info, m_nameEncoding)) {
            SetError({});
            return false;
        }
        entry = ArchiveEntry();
        entry.index = m_next++;
        entry.name = info.name;
        entry.isDirectory = info.isDirectory;
        entry.isLink = info.isLink;
        entry.hidden = info.hidden;
        entry.packedSize = qint64(info.packedSize);
        entry.size = qint64(info.size);
        entry.hasCrc = true;
        entry.crc = info.crc;
        ReadZipEntryTimes(m_archive.get(), index, entry.created, entry.modified);
        return true;
    }

    EntryReadResult ReadData(const DataSink& sink) override { return ReadDataAt(m_next - 1, sink); }

    EntryReadResult ReadDataAt(qint64 index, const DataSink& sink) override
    {
        if (!m_archive || index < 0)
            return { false, 0 };
        const bool whole = TakeReadAhead(index)
            || (m_whole->Read(m_archive.get(), zip_uint64_t(index)) && m_whole->Unpack());
        ReadAheadAfter(index);
        if (whole)
            return SinkWhole(sink);
        return Stream(zip_uint64_t(index), sink);
    }

    void ExpectReads(std::vector<qint64> indexes) override
    {
        DropReadAhead();
        // On one processor there is nothing to overlap with.
        if (std::thread::hardware_concurrency() < 2)
            indexes.clear();
        m_expected = std::move(indexes);
        m_expectedFrom = 0;
        m_expectedNext = 0;
    }

    void Close() override
    {
        DropReadAhead();
        m_unarr.reset();
        m_archive.reset();
        m_file = UniqueFd();
    }

    ~ZipReader() override { DropReadAhead(); }

private:
    // An entry read ahead: its raw data read, inflated on a read-ahead
    // thread; sound is true when it came out whole with its size and CRC-32.
    struct Ahead
    {
        qint64 index = -1;
        std::unique_ptr<WholeEntry> entry;
        std::future<bool> sound;
    };

    // True when this entry was read ahead, whole and sound: it is then in
    // m_whole. Entries read ahead before it were not asked for and go.
    bool TakeReadAhead(qint64 index)
    {
        while (!m_ahead.empty()) {
            Ahead ahead = std::move(m_ahead.front());
            m_ahead.pop_front();
            const bool sound = ahead.sound.get();
            if (ahead.index == index && sound)
                std::swap(m_whole, ahead.entry);
            Recycle(std::move(ahead.entry));
            if (ahead.index == index)
                return sound;
        }
        return false;
    }

    void DropReadAhead()
    {
        for (Ahead& ahead : m_ahead)
            ahead.sound.wait();
        m_ahead.clear();
    }

    // Reads the raw data of the next few expected entries and has them
    // inflated, one thread per processor (no more than entries), while the
    // caller writes this one.
    // The threads work through them without waiting for the caller.
    void ReadAheadAfter(qint64 index)
    {
        // The entries are asked for in the expected order, some left out.
        const auto taken = std::find(m_expected.begin() + qsizetype(m_expectedFrom), m_expected.end(), index);
        if (taken == m_expected.end())
            return;
        m_expectedFrom = size_t(taken - m_expected.begin()) + 1;
        m_expectedNext = std::max(m_expectedNext, m_expectedFrom);
        while (m_expectedNext < m_expected.size() && m_ahead.size() < kReadAheadEntries) {
            const qint64 next = m_expected[m_expectedNext];
            std::unique_ptr<WholeEntry> entry = SpareEntry();
            const bool whole = entry->Stat(m_archive.get(), zip_uint64_t(next));
            // The next entry waits until there is room for it.
            if (whole && !m_ahead.empty() && AheadBytes() + entry->Bytes() > kReadAheadBytes) {
                Recycle(std::move(entry));
                break;
            }
            ++m_expectedNext;
            // An entry that is not read whole, or is larger than the bound,
            // is read when its turn comes.
            if (!whole || entry->Bytes() > kReadAheadBytes
                || !entry->ReadRaw(m_archive.get(), zip_uint64_t(next))) {
                Recycle(std::move(entry));
                continue;
            }
            if (!m_aheadThreads)
                m_aheadThreads = std::make_unique<WorkerThreads>(
                    std::min(std::thread::hardware_concurrency(), unsigned(kReadAheadEntries)));
            WholeEntry& unpacked = *entry;
            m_ahead.push_back({ next, std::move(entry),
                m_aheadThreads->Run(std::packaged_task<bool()>([&unpacked] { return unpacked.Unpack(); })) });
        }
    }

    // The raw and inflated bytes the entries read ahead hold.
    qint64 AheadBytes() const
    {
        qint64 bytes = 0;
        for (const Ahead& ahead : m_ahead)
            bytes += ahead.entry->Bytes();
        return bytes;
    }

    // Keeps an entry's buffers for a later read ahead while the buffers kept
    // stay within the byte bound.
    void Recycle(std::unique_ptr<WholeEntry> entry)
    {
        qint64 kept = entry->Capacity();
        for (const std::unique_ptr<WholeEntry>& spare : m_spare)
            kept += spare->Capacity();
        if (kept > kReadAheadBytes)
            entry->Release();
        m_spare.push_back(std::move(entry));
    }

    std::unique_ptr<WholeEntry> SpareEntry()
    {
        if (m_spare.empty())
            return std::make_unique<WholeEntry>();
        std::unique_ptr<WholeEntry> entry = std::move(m_spare.back());
        m_spare.pop_back();
        return entry;
    }

    // Hands the entry read whole to the sink in the pieces a streaming read
    // would.
    EntryReadResult SinkWhole(const DataSink& sink) const
    {
        const std::vector<char>& plain = m_whole->plain;
        for (size_t offset = 0; offset < plain.size(); offset += kBufferSize) {
            const size_t piece = std::min(kBufferSize, plain.size() - offset);
            if (!sink(plain.data() + offset, qsizetype(piece)))
                break;
        }
        return {};
    }

    EntryReadResult Stream(zip_uint64_t index, const DataSink& sink)
    {
        zip_t* archive = m_archive.get();
        zip_stat_t stat;
        zip_stat_init(&stat);
        const bool plain = zip_stat_index(archive, zip_uint64_t(index), 0, &stat) == 0
            && (stat.valid & ZIP_STAT_COMP_METHOD) && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD)
            && stat.encryption_method == ZIP_EM_NONE;
        if (plain && !zip_compression_method_supported(stat.comp_method, 0)) {
            if (const int cause = UnsupportedMethodCause(stat.comp_method))
                return { false, cause };
            if (!m_unarr)
                m_unarr = std::make_unique<UnarrZipEntries>(m_file.Get());
            return m_unarr->Read(UnarrOrdinal(index), qint64(stat.size), stat.crc, sink);
        }
        zip_error_clear(archive);
        zip_file_t* file = zip_fopen_index(archive, index, 0);
        if (!file)
            return Failure(zip_get_error(archive));
        m_buffer.resize(kBufferSize);
        EntryReadResult result;
        for (;;) {
            const zip_int64_t n = zip_fread(file, m_buffer.data(), m_buffer.size());
            if (n < 0) {
                result = Failure(zip_file_get_error(file));
                break;
            }
            if (n == 0 || !sink(m_buffer.data(), qsizetype(n)))
                break;
        }
        zip_fclose(file);
        return result;
    }

    // The entry's place among the records libunarr lists; -1 when a record
    // before it cannot be read.
    qint64 UnarrOrdinal(qint64 index)
    {
        if (m_ordinals.empty()) {
            qint64 ordinal = 0;
            for (zip_int64_t i = 0; i < m_count; ++i) {
                m_ordinals.push_back(ordinal);
                zip_stat_t stat;
                zip_stat_init(&stat);
                zip_uint8_t host = 0;
                zip_uint32_t attributes = 0;
                if (zip_stat_index(m_archive.get(), zip_uint64_t(i), 0, &stat) != 0
                    || zip_file_get_external_attributes(
                           m_archive.get(), zip_uint64_t(i), 0, &host, &attributes)
                        != 0)
                    ordinal = -1;
                else if (ordinal >= 0 && !UnarrZipEntries::Skipped(stat.comp_size, host, attributes))
                    ++ordinal;
            }
        }
        return index < qint64(m_ordinals.size()) ? m_ordinals[size_t(index)] : -1;
    }

    ZipHandle m_archive;
    zip_int64_t m_count = 0;
    zip_int64_t m_next = 0;
    std::vector<char> m_buffer;
    UniqueFd m_file; // the archive again, for the entries libunarr reads
    std::unique_ptr<UnarrZipEntries> m_unarr; // opened for the first such entry
    std::vector<qint64> m_ordinals; // UnarrOrdinal of each index, once needed
    QString m_nameEncoding; // of the names stored without the UTF-8 flag
    std::unique_ptr<WholeEntry> m_whole = std::make_unique<WholeEntry>(); // the entry read whole
    std::vector<qint64> m_expected; // ExpectReads' entries
    size_t m_expectedFrom = 0; // just after the last expected entry asked for
    size_t m_expectedNext = 0; // the next expected entry to read ahead
    std::deque<Ahead> m_ahead;
    std::vector<std::unique_ptr<WholeEntry>> m_spare; // their buffers, kept for reuse
    std::unique_ptr<WorkerThreads> m_aheadThreads; // made at the first read ahead
};

} // namespace

std::unique_ptr<ArchiveReader> OpenZipReader(
    const QString& path, ArchiveError& error, const QString& nameEncoding)
{
    int causeCode = 0;
    UniqueFd file;
    ZipHandle archive = OpenZipReadOnly(path, causeCode, file);
    if (!archive) {
        error = { ArchiveEnd::Unreadable, causeCode, QString(), CauseReason(causeCode) };
        return nullptr;
    }
    return std::make_unique<ZipReader>(std::move(archive), std::move(file), nameEncoding);
}

} // namespace ZipUtilities

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/zipreader.h"

#include "archive/causecodes.h"
#include "archive/unarr/unarrzipentries.h"
#include "archive/zip/zipentry.h"
#include "archive/zip/ziperrors.h"
#include "archive/zip/ziphandle.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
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
// CRC-32; larger ones stream, so a reader never holds more than twice this.
constexpr zip_uint64_t kWholeInflateLimit = 16 * 1024 * 1024;

struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor* decompressor) const
    {
        libdeflate_free_decompressor(decompressor);
    }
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
        if (ReadWhole(zip_uint64_t(index)))
            return SinkWhole(sink);
        return Stream(zip_uint64_t(index), sink);
    }

    void Close() override
    {
        m_unarr.reset();
        m_archive.reset();
        m_file = UniqueFd();
    }

private:
    // Reads a small stored or deflated entry's data in one piece into m_plain,
    // inflated, and checks its size and CRC-32. False when the entry is not
    // such an entry or anything is amiss: the streaming read then reads it
    // again and reports what libzip finds.
    bool ReadWhole(zip_uint64_t index)
    {
        zip_t* archive = m_archive.get();
        zip_stat_t stat;
        zip_stat_init(&stat);
        const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC
            | ZIP_STAT_ENCRYPTION_METHOD;
        if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & needed) != needed
            || (stat.comp_method != ZIP_CM_DEFLATE && stat.comp_method != ZIP_CM_STORE)
            || stat.encryption_method != ZIP_EM_NONE || stat.size == 0 || stat.size > kWholeInflateLimit
            || stat.comp_size > kWholeInflateLimit)
            return false;
        const bool stored = stat.comp_method == ZIP_CM_STORE;
        if (!stored && !m_decompressor)
            m_decompressor.reset(libdeflate_alloc_decompressor());
        if (!stored && !m_decompressor)
            return false;
        zip_file_t* file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED);
        if (!file)
            return false;
        std::vector<char>& packed = stored ? m_plain : m_packed;
        packed.resize(size_t(stat.comp_size));
        const zip_int64_t read = zip_fread(file, packed.data(), packed.size());
        zip_fclose(file);
        if (read != zip_int64_t(packed.size()))
            return false;
        size_t plainSize = packed.size();
        if (!stored) {
            m_plain.resize(size_t(stat.size));
            if (libdeflate_deflate_decompress(m_decompressor.get(), m_packed.data(), m_packed.size(),
                    m_plain.data(), m_plain.size(), &plainSize)
                != LIBDEFLATE_SUCCESS)
                return false;
        }
        return plainSize == stat.size && libdeflate_crc32(0, m_plain.data(), plainSize) == stat.crc;
    }

    // Hands m_plain to the sink in the pieces a streaming read would.
    EntryReadResult SinkWhole(const DataSink& sink) const
    {
        for (size_t offset = 0; offset < m_plain.size(); offset += kBufferSize) {
            const size_t piece = std::min(kBufferSize, m_plain.size() - offset);
            if (!sink(m_plain.data() + offset, qsizetype(piece)))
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
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> m_decompressor;
    std::vector<char> m_packed;
    std::vector<char> m_plain;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/zipreader.h"

#include "archive/causecodes.h"
#include "archive/unarr/unarrzipentries.h"
#include "archive/zip/zipentry.h"
#include "archive/zip/ziperrors.h"
#include "archive/zip/ziphandle.h"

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

// Photos are streamed through this buffer; none is ever held whole.
constexpr size_t kBufferSize = 256 * 1024;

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
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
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

    void Close() override
    {
        m_unarr.reset();
        m_archive.reset();
        m_file = UniqueFd();
    }

private:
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

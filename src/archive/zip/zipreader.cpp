// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/zipreader.h"

#include "archive/zip/zipentry.h"
#include "archive/zip/ziperrors.h"
#include "archive/zip/ziphandle.h"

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
    explicit ZipReader(ZipHandle archive)
        : m_archive(std::move(archive))
        , m_count(zip_get_num_entries(m_archive.get(), 0))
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
        if (!ReadZipEntry(m_archive.get(), index, info)) {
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

    void Close() override { m_archive.reset(); }

private:
    ZipHandle m_archive;
    zip_int64_t m_count = 0;
    zip_int64_t m_next = 0;
    std::vector<char> m_buffer;
};

} // namespace

std::unique_ptr<ArchiveReader> OpenZipReader(const QString& path, ArchiveError& error)
{
    int causeCode = 0;
    ZipHandle archive = OpenZipReadOnly(path, causeCode);
    if (!archive) {
        error = { ArchiveEnd::Unreadable, causeCode, QString() };
        return nullptr;
    }
    return std::make_unique<ZipReader>(std::move(archive));
}

} // namespace ZipUtilities

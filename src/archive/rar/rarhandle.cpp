// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarhandle.h"

#include "archive/entryfilters.h"
#include "archive/rar/rarresult.h"
#include "archive/rar/rarvolumes.h"
#include "platform/fileidentity.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kBlockSize = 64 * 1024;

int HeaderResult(archive* a, int status)
{
    if (status == ARCHIVE_OK || status == ARCHIVE_WARN)
        return kRarSuccess;
    if (status == ARCHIVE_EOF)
        return kRarEndArchive;
    return MapArchiveFailure(RarStage::Header, archive_errno(a));
}

QString EntryName(archive_entry* entry)
{
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return NormalizeEntryName(QString::fromUtf8(utf8));
    if (const wchar_t* wide = archive_entry_pathname_w(entry))
        return NormalizeEntryName(QString::fromWCharArray(wide));
    if (const char* local = archive_entry_pathname(entry))
        return NormalizeEntryName(QString::fromLocal8Bit(local));
    return {};
}

// The first of the open checks that fails, from the archive's own headers.
int CheckBlocks(const RarBlockInfo& info)
{
    if (info.format == RarFormat::Unsupported)
        return kRarUnknownFormat;
    if (info.headerEncrypted)
        return kRarMissingPassword;
    if (info.format == RarFormat::Rar4 && (info.solid || info.solidBlocks))
        return kRarSolidUnsupported;
    return kRarSuccess;
}

} // namespace

// One volume as libarchive reads it: the open file and a read buffer.
struct RarVolumeSource
{
    UniqueFd file;
    std::vector<char> buffer = std::vector<char>(kBlockSize);
};

namespace {

int SourceFd(void* data)
{
    return static_cast<RarVolumeSource*>(data)->file.Get();
}

int RewindSource(archive*, void* data)
{
    return ::lseek(SourceFd(data), 0, SEEK_SET) == 0 ? ARCHIVE_OK : ARCHIVE_FATAL;
}

la_ssize_t ReadSource(archive* a, void* data, const void** block)
{
    auto* source = static_cast<RarVolumeSource*>(data);
    for (;;) {
        const ssize_t n = ::read(source->file.Get(), source->buffer.data(), source->buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            archive_set_error(a, errno, "Error reading the archive");
        *block = source->buffer.data();
        return n;
    }
}

// A skip never seeks past the end of the file: answering 0 makes libarchive
// read instead, so that a truncated archive shows as one.
la_int64_t SkipSource(archive*, void* data, la_int64_t request)
{
    const int fd = SourceFd(data);
    struct stat info;
    const off_t from = ::lseek(fd, 0, SEEK_CUR);
    if (from < 0 || ::fstat(fd, &info) != 0 || from >= info.st_size || request > info.st_size - from)
        return 0;
    const off_t to = ::lseek(fd, off_t(request), SEEK_CUR);
    return to < 0 ? 0 : la_int64_t(to - from);
}

la_int64_t SeekSource(archive*, void* data, la_int64_t offset, int whence)
{
    const off_t at = ::lseek(SourceFd(data), off_t(offset), whence);
    return at < 0 ? ARCHIVE_FATAL : la_int64_t(at);
}

int SwitchSource(archive* a, void*, void* next)
{
    return next ? RewindSource(a, next) : ARCHIVE_OK;
}

int CloseSource(archive*, void*)
{
    return ARCHIVE_OK; // the handle owns the files
}

} // namespace

void RarHandle::ArchiveFree::operator()(archive* a) const
{
    archive_read_free(a);
}

RarHandle::RarHandle() = default;
RarHandle::~RarHandle() = default;

std::unique_ptr<RarHandle> RarHandle::Open(const QString& path, int& openResult)
{
    const RarVolumeSet set = ClassifyRarVolume(path);
    if (set.role == RarVolumeRole::Later) {
        openResult = kRarNotFirstVolume;
        return nullptr;
    }
    if (!set.complete) {
        openResult = kRarMissingVolume;
        return nullptr;
    }
    std::unique_ptr<RarHandle> handle(new (std::nothrow) RarHandle);
    if (!handle) {
        openResult = kRarNoMemory;
        return nullptr;
    }
    handle->m_blocks = ReadRarBlocks(set.volumes);
    if (const int check = CheckBlocks(handle->m_blocks); check != kRarSuccess) {
        openResult = check;
        return nullptr;
    }

    for (const QString& volume : set.volumes) {
        auto source = std::make_unique<RarVolumeSource>();
        source->file = OpenRegularFile(volume);
        if (!source->file.IsValid()) {
            openResult = MapArchiveFailure(RarStage::Open, errno);
            return nullptr;
        }
        handle->m_sources.push_back(std::move(source));
    }
    if (const int opened = handle->OpenReader(0); opened != kRarSuccess) {
        openResult = opened;
        return nullptr;
    }

    // Reading the first header here lets a damaged or unreadable archive fail
    // its open, as a test of the archive expects.
    const int first = handle->NextHeader();
    if (first != kRarSuccess && first != kRarEndArchive && first != kRarNoEndBlock) {
        openResult = handle->Failure(first);
        return nullptr;
    }
    const int format = archive_format(handle->m_archive.get());
    if (first == kRarSuccess && format != ARCHIVE_FORMAT_RAR && format != ARCHIVE_FORMAT_RAR_V5) {
        openResult = kRarBadArchive;
        return nullptr;
    }
    handle->m_pending = first;
    openResult = kRarSuccess;
    return handle;
}

int RarHandle::OpenReader(qsizetype fromVolume)
{
    m_archive.reset(archive_read_new());
    m_entry = nullptr;
    archive* a = m_archive.get();
    if (!a)
        return kRarNoMemory;
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_set_open_callback(a, RewindSource);
    archive_read_set_read_callback(a, ReadSource);
    archive_read_set_skip_callback(a, SkipSource);
    archive_read_set_seek_callback(a, SeekSource);
    archive_read_set_switch_callback(a, SwitchSource);
    archive_read_set_close_callback(a, CloseSource);
    for (size_t i = size_t(fromVolume); i < m_sources.size(); ++i)
        archive_read_append_callback_data(a, m_sources[i].get());
    if (archive_read_open1(a) != ARCHIVE_OK)
        return MapArchiveFailure(RarStage::Open, archive_errno(a));
    m_openedFrom = fromVolume;
    return kRarSuccess;
}

int RarHandle::NextHeader()
{
    for (;;) {
        archive* a = m_archive.get();
        const int result = HeaderResult(a, archive_read_next_header(a, &m_entry));
        if (result != kRarEndArchive)
            return result;
        if (!m_blocksMatch)
            return kRarIncomplete;
        if (m_entryNumber >= m_blocks.files.size())
            return EndResult();
        // libarchive ends a set at the end of a volume in which no entry runs
        // on into the next one. The later entries are read by opening the set
        // again from the volume where the next entry starts; entries that are
        // known but cannot be reached end the reading as a failure, never as
        // the end of the archive.
        const RarFileBlock& next = m_blocks.files[m_entryNumber];
        if (next.volume <= m_openedFrom || !next.opensVolume)
            return kRarIncomplete;
        if (const int reopened = OpenReader(next.volume); reopened != kRarSuccess)
            return reopened;
    }
}

int RarHandle::EndResult() const
{
    // libarchive ends cleanly wherever the data of an entry ends, so only the
    // block walk tells a whole archive from one cut at an entry boundary.
    if (m_blocks.ending == RarEnding::EndBlock && !m_blocks.moreVolumes)
        return kRarEndArchive;
    if (m_blocks.ending == RarEnding::FileEnd && m_blocks.format == RarFormat::Rar4)
        return kRarNoEndBlock;
    return kRarIncomplete;
}

int RarHandle::Failure(int result) const
{
    // A reading that fails in a RAR archive that is cut short fails for that.
    const bool rar = m_blocks.format == RarFormat::Rar4 || m_blocks.format == RarFormat::Rar5;
    return rar && EndResult() == kRarIncomplete ? kRarIncomplete : result;
}

void RarHandle::Close()
{
    m_archive.reset();
    m_entry = nullptr;
    m_haveEntry = false;
}

int RarHandle::ReadHeader(RarHeader& header)
{
    m_haveEntry = false;
    if (!m_archive)
        return kRarUnknownError;
    int result = m_pending;
    m_pending = -1;
    if (result < 0)
        result = NextHeader();
    if (result != kRarSuccess)
        return result == kRarEndArchive || result == kRarNoEndBlock ? result : Failure(result);
    FillHeader(m_entry, header);
    if (header.name.isEmpty())
        return kRarUnnamedEntry;
    m_current = header;
    m_haveEntry = true;
    return kRarSuccess;
}

void RarHandle::FillHeader(archive_entry* entry, RarHeader& header)
{
    header = RarHeader();
    header.name = EntryName(entry);
    const bool sizeSet = archive_entry_size_is_set(entry);
    header.unpackedSize = sizeSet ? archive_entry_size(entry) : 0;
    header.modified = archive_entry_mtime(entry);
    const int type = archive_entry_filetype(entry);
    header.directory = type == AE_IFDIR;
    header.link = type == AE_IFLNK;
    if (const char* target = archive_entry_hardlink_utf8(entry))
        header.copyOf = NormalizeEntryName(QString::fromUtf8(target));
    header.encrypted = archive_entry_is_encrypted(entry);

    // The block walk lists the same entries in the same order; a disagreement
    // (a damaged chain) stops its use for the rest of the archive.
    const qsizetype number = m_entryNumber++;
    if (m_blocksMatch && number < m_blocks.files.size()) {
        const RarFileBlock& block = m_blocks.files[number];
        // Links keep their target in the data, which libarchive does not count.
        m_blocksMatch = !sizeSet || type != AE_IFREG || !header.copyOf.isEmpty()
            || block.unpackedSize == header.unpackedSize;
        if (m_blocksMatch) {
            header.packedSize = block.packedSize;
            header.hidden = block.windowsHost && (block.attributes & kRarAttributeHidden);
            // libarchive 3.6 does not flag encrypted RAR 5 entries.
            header.encrypted = header.encrypted || block.encrypted;
            header.hasCrc = block.hasCrc;
            header.crc = block.crc;
            header.directory = block.directory || (AttributesNameFolder(block) && block.unpackedSize == 0);
            // libarchive 3.6 reads a RAR 5 file copy as an empty file.
            if (block.redirect == RarRedirect::SymbolicLink)
                header.link = true;
            else if (block.redirect != RarRedirect::None)
                header.copyOf = NormalizeEntryName(block.redirectTarget);
            if (!sizeSet)
                header.unpackedSize = block.unpackedSize;
        }
    } else {
        m_blocksMatch = false;
    }
    header.regularFile
        = !header.directory && !header.link && header.copyOf.isEmpty() && (sizeSet || m_blocksMatch);
}

int RarHandle::Skip()
{
    if (!m_archive || !m_haveEntry)
        return kRarUnknownError;
    m_haveEntry = false;
    const int status = archive_read_data_skip(m_archive.get());
    return status == ARCHIVE_OK
        ? kRarSuccess
        : Failure(MapArchiveFailure(RarStage::Header, archive_errno(m_archive.get())));
}

int RarHandle::ReadData(const std::function<bool(const char*, qsizetype)>& sink)
{
    if (!m_archive || !m_haveEntry)
        return kRarUnknownError;
    m_haveEntry = false;
    if (m_current.encrypted)
        return kRarMissingPassword;
    if (!m_current.regularFile)
        return kRarCreateError;
    archive* a = m_archive.get();
    std::vector<char> buffer(kBlockSize);
    qint64 total = 0;
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
        if (n < 0)
            return archive_errno(a) == ENOMEM ? kRarNoMemory : kRarBadData;
        if (n == 0)
            break;
        // The sink sees the piece that goes past the declared size, so that it
        // can tell why the reading stops; the reading stops there all the same.
        if (!sink(buffer.data(), qsizetype(n)))
            return kRarWriteError;
        if (n > m_current.unpackedSize - total)
            return kRarBadData;
        total += n;
    }
    // A short entry (one that continues into a volume that was not given comes
    // back empty with success) is a failure, never a success.
    return total == m_current.unpackedSize ? kRarSuccess : kRarBadData;
}

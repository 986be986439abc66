// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarreader.h"

#include "archive/causecodes.h"
#include "archive/rar/rarhandle.h"
#include "archive/rar/rarresult.h"
#include "archive/rar/rarvolumes.h"

#include <cerrno>

namespace RARUtilities {

const ArchiveConventions kRarConventions {
    ArchiveConventions::FolderNaming::EveryFolder,
    false, // extractInNameOrder
    false, // writeCauseCodes
    false, // noticeWhenUnopenable
};

namespace {

// The cause code of a failure to read an entry's data; 0 where the sink
// stopped it or the entry has no data of its own.
int ReadCause(int result)
{
    switch (result) {
    case kRarBadData:
        return kCauseDataDamaged;
    case kRarMissingPassword:
        return kCauseEncryptedEntry;
    case kRarNoMemory:
        return kCauseNoMemory;
    case kRarReadError:
        return EIO;
    default:
        return 0;
    }
}

// A RAR archive is read strictly in order: an entry whose data was not read
// is skipped before the next header.
class RarReader : public ArchiveReader
{
public:
    explicit RarReader(std::unique_ptr<RarHandle> handle)
        : m_handle(std::move(handle))
    {
    }

    bool NextEntry(ArchiveEntry& entry) override
    {
        int result = kRarSuccess;
        if (m_unread) {
            m_unread = false;
            result = m_handle->Skip();
        }
        RarHeader header;
        if (result == kRarSuccess)
            result = m_handle->ReadHeader(header);
        if (result != kRarSuccess) {
            SetError(RarError(result));
            return false;
        }
        entry = ArchiveEntry();
        entry.index = m_number++;
        entry.name = header.name;
        entry.isDirectory = header.directory;
        entry.isLink = header.link;
        entry.hidden = header.hidden;
        entry.packedSize = header.packedSize;
        entry.size = header.unpackedSize;
        // RAR headers give one time.
        entry.created = header.modified;
        entry.modified = header.modified;
        entry.hasCrc = header.hasCrc;
        entry.crc = header.crc;
        entry.copyOf = header.copyOf;
        m_unread = true;
        return true;
    }

    EntryReadResult ReadData(const DataSink& sink) override
    {
        m_unread = false;
        const int result = m_handle->ReadData(sink);
        return { result == kRarSuccess, ReadCause(result) };
    }

    EntryReadResult ReadDataAt(qint64, const DataSink&) override { return { false, 0 }; }

    void Close() override { m_handle->Close(); }

private:
    std::unique_ptr<RarHandle> m_handle;
    qint64 m_number = 0;
    bool m_unread = false; // an entry was given whose data was not read
};

} // namespace

ArchiveError RarError(int result)
{
    ArchiveEnd end = ArchiveEnd::Unreadable;
    if (result == kRarEndArchive)
        end = ArchiveEnd::Whole;
    else if (result == kRarNoEndBlock)
        end = ArchiveEnd::NoEndBlock;
    else if (result == kRarIncomplete)
        end = ArchiveEnd::Incomplete;
    return { end, result, RarResultText(result), RarResultReason(result) };
}

std::unique_ptr<ArchiveReader> OpenRarReader(const QString& path, ArchiveError& error, const QString&)
{
    int result = kRarSuccess;
    auto handle = RarHandle::Open(path, result);
    if (!handle) {
        error = RarError(result);
        return nullptr;
    }
    return std::make_unique<RarReader>(std::move(handle));
}

VolumeSet RarVolumeSetOf(const QString& path)
{
    const RarVolumeSet set = ClassifyRarVolume(path);
    VolumeSet volumes;
    volumes.laterVolume = set.role == RarVolumeRole::Later;
    if (set.role == RarVolumeRole::First)
        volumes.laterVolumes = set.volumes.mid(1);
    return volumes;
}

} // namespace RARUtilities

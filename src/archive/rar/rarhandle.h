// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/rar/rarblocks.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct archive;
struct archive_entry;
struct RarVolumeSource;

// One entry header as the listings and the extraction see it.
struct RarHeader
{
    QString name; // "/" as separator, letter case unchanged
    qint64 packedSize = 0;
    qint64 unpackedSize = 0;
    qint64 modified = 0; // seconds since 1970
    // A folder by its directory flag, or by its attributes when it holds no
    // data: an entry with data is a file whatever its attributes say.
    bool directory = false;
    bool hidden = false;
    bool encrypted = false;
    bool link = false; // a symbolic link or junction
    // A hard link or file copy: the data is that of this earlier entry.
    QString copyOf;
    bool hasCrc = false;
    quint32 crc = 0; // CRC-32 of the data, as the headers store it
    bool regularFile = false; // holds data of its own: not a folder, link or copy
};

// The handle layer over libarchive, restricted to the RAR 4 and RAR 5 formats.
// It reads an archive strictly in order: open, then read a header and skip or
// extract the entry behind it, until ReadHeader answers kRarEndArchive. Results
// are the numbers of rarresult.h. One handle is used by one thread.
class RarHandle
{
public:
    // Opens the archive; the first volume of a multi-volume set opens the whole
    // set. Returns nothing on failure and sets openResult to the reason.
    static std::unique_ptr<RarHandle> Open(const QString& path, int& openResult);

    ~RarHandle();
    RarHandle(const RarHandle&) = delete;
    RarHandle& operator=(const RarHandle&) = delete;

    // The next header: kRarSuccess; after the last one kRarEndArchive when the
    // archive ended at its end-of-archive block, kRarNoEndBlock when a RAR 4
    // archive ended exactly at the end of its file without one; or the failure
    // that ends the reading (kRarIncomplete when it ended anywhere else).
    int ReadHeader(RarHeader& header);

    // Moves past the data of the current entry.
    int Skip();

    // Hands the current entry's data to sink in pieces, checking it against the
    // declared size; sink returns false to stop with kRarWriteError.
    int ReadData(const std::function<bool(const char* data, qsizetype size)>& sink);

    // Releases the archive files; later calls fail.
    void Close();

private:
    struct ArchiveFree
    {
        void operator()(archive* a) const;
    };

    RarHandle();
    // Opens libarchive on the volumes from fromVolume on.
    int OpenReader(qsizetype fromVolume);
    int NextHeader();
    // What the end of libarchive's entries means, by the block walk.
    int EndResult() const;
    // A failure to read, or kRarIncomplete when the block walk says the
    // archive is cut short.
    int Failure(int result) const;
    void FillHeader(archive_entry* entry, RarHeader& header);

    // The volumes, opened once; libarchive reads them through callbacks, so
    // it never opens a file by name. Declared before m_archive, which uses them.
    std::vector<std::unique_ptr<RarVolumeSource>> m_sources;
    std::unique_ptr<archive, ArchiveFree> m_archive;
    qsizetype m_openedFrom = 0;
    RarBlockInfo m_blocks;
    bool m_blocksMatch = true;
    qsizetype m_entryNumber = 0;
    archive_entry* m_entry = nullptr; // owned by m_archive
    int m_pending = -1; // the result of the header read during the open
    RarHeader m_current;
    bool m_haveEntry = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"

#include <memory>
#include <vector>

class UnarrArchive;

// The data of ZIP entries through libunarr, for the methods libzip cannot
// decompress (Deflate64, LZMA, PPMd, and bzip2 where libzip lacks it).
// libunarr walks the central directory in the order libzip numbers it but
// leaves out folder records without data, so an entry is found by its
// place among the records libunarr lists.
class UnarrZipEntries
{
public:
    // fd: the archive, opened by the ZIP reader; it must stay open.
    explicit UnarrZipEntries(int fd);
    ~UnarrZipEntries();

    // Whether libunarr leaves this central-directory record out: no data,
    // made on DOS or Unix, with a folder attribute.
    static bool Skipped(quint64 packedSize, int hostSystem, quint32 externalAttributes);

    // The entry that is libunarr's ordinal-th, checked against its size; its
    // CRC-32 is checked by libunarr and told apart from damaged data.
    EntryReadResult Read(qint64 ordinal, qint64 size, quint32 crc, const DataSink& sink);

private:
    bool Open();

    int m_fd;
    std::unique_ptr<UnarrArchive> m_archive;
    std::vector<qint64> m_offsets; // of each listed record, in order
    bool m_tried = false;
};

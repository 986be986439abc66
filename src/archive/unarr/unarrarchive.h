// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"

#include <memory>

struct ar_archive_s;
struct ar_stream_s;

// An archive opened through libunarr, over a file this program opened
// itself (libunarr then reads it by its descriptor's path in /proc, so a name
// is never followed twice). One archive is used by one thread.
class UnarrArchive
{
public:
    enum class Format
    {
        Rar, // RAR 1.5 to 4, solid or not
        Zip,
    };

    // Nothing when the file is not of the format or cannot be opened.
    static std::unique_ptr<UnarrArchive> Open(int fd, Format format);
    ~UnarrArchive();
    UnarrArchive(const UnarrArchive&) = delete;
    UnarrArchive& operator=(const UnarrArchive&) = delete;

    ar_archive_s* Get() const { return m_archive; }

    // Hands the data of the entry parsed last to sink in pieces; size is its
    // declared size. libunarr checks the CRC-32 after the last piece; a
    // mismatch there is told apart from data it cannot decompress.
    EntryReadResult ReadCurrent(qint64 size, quint32 crc, const DataSink& sink);

private:
    UnarrArchive() = default;
    ar_stream_s* m_stream = nullptr;
    ar_archive_s* m_archive = nullptr;
};

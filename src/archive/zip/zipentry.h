// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <zip.h>

namespace ZipUtilities {

// What the listings read from one central-directory record.
struct ZipEntryInfo
{
    QString name; // UTF-8 when flagged, else as libzip guesses (CP437); "/" separators
    // A trailing "/"; or a DOS/Windows directory attribute or Unix directory
    // mode on an entry without data (one with data is a file, whatever its
    // attributes say).
    bool isDirectory = false;
    bool isLink = false; // Unix symbolic link mode: the data is the link's target
    bool hidden = false; // DOS/Windows hidden attribute
    quint32 crc = 0;
    quint64 packedSize = 0;
    quint64 size = 0;
    // The cause code reading the entry's data will fail with, known from its
    // record: a method this libzip cannot decompress (LZMA, XZ, Zstandard,
    // PPMd...) or encryption, for which no password is ever given. Else 0.
    int extractCause = 0;
};

// False when libzip has no record at that index (or cannot decode its name).
bool ReadZipEntry(zip_t* archive, zip_uint64_t index, ZipEntryInfo& info);

// The entry's times in seconds since 1970. modified comes from an extended
// timestamp (0x5455) or NTFS (0x000A) extra field when present, else from the
// DOS date and time read as local time; created from those extra fields, else 0.
void ReadZipEntryTimes(zip_t* archive, zip_uint64_t index, qint64& created, qint64& modified);

} // namespace ZipUtilities

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <zip.h>

namespace ZipUtilities {

// What the listings read from one central-directory record.
struct ZipEntryInfo
{
    QString name; // UTF-8 when flagged, else in the archive's legacy encoding; "/" separators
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
    // record: a method neither libzip nor libunarr decompresses (XZ,
    // Zstandard, ...) or encryption, for which no password is ever given.
    // Else 0.
    int extractCause = 0;
};

// Whether libzip cannot decompress this method but libunarr can.
bool ReadByUnarr(zip_int32_t method);

// The cause code of a method libzip cannot decompress: 0 when libunarr
// reads it, else the method's own "not supported" cause.
int UnsupportedMethodCause(zip_int32_t method);

// False when libzip has no record at that index (or cannot decode its name).
// A name stored without the UTF-8 flag is read in legacyEncoding (a name
// nameencoding.h knows), or as libzip guesses when it is empty.
bool ReadZipEntry(zip_t* archive, zip_uint64_t index, ZipEntryInfo& info, const QString& legacyEncoding = {});

// The stored bytes of a name without the UTF-8 flag (nor a Unicode path
// field); empty for the others.
QByteArray LegacyZipName(zip_t* archive, zip_uint64_t index);

// The encoding of the archive's legacy names: the setting when it names one,
// else the one their bytes show together (nameencoding.h).
QString ZipNameEncoding(zip_t* archive, const QString& setting);

// The entry's times in seconds since 1970. modified comes from an extended
// timestamp (0x5455) or NTFS (0x000A) extra field when present, else from the
// DOS date and time read as local time; created from those extra fields, else 0.
void ReadZipEntryTimes(zip_t* archive, zip_uint64_t index, qint64& created, qint64& modified);

} // namespace ZipUtilities

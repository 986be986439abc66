// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/zipentry.h"

#include "archive/causecodes.h"
#include "archive/entryfilters.h"
#include "archive/zip/ziperrors.h"
#include "util/nameencoding.h"

#include <sys/stat.h>

namespace ZipUtilities {

namespace {

constexpr zip_uint16_t kExtendedTimestamp = 0x5455;
constexpr zip_uint16_t kNtfsTimes = 0x000A;
constexpr zip_uint32_t kDosHidden = 0x02;
constexpr zip_uint32_t kDosDirectory = 0x10;

bool IsDosHost(zip_uint8_t opsys)
{
    return opsys == ZIP_OPSYS_DOS || opsys == ZIP_OPSYS_WINDOWS_NTFS || opsys == ZIP_OPSYS_VFAT;
}

bool IsUnixHost(zip_uint8_t opsys)
{
    return opsys == ZIP_OPSYS_UNIX || opsys == ZIP_OPSYS_OS_X;
}

quint32 Read32(const zip_uint8_t* data)
{
    return quint32(data[0]) | quint32(data[1]) << 8 | quint32(data[2]) << 16 | quint32(data[3]) << 24;
}

quint64 Read64(const zip_uint8_t* data)
{
    return quint64(Read32(data)) | quint64(Read32(data + 4)) << 32;
}

// Extended timestamp: a flags byte (1 modification, 2 access, 4 creation)
// followed by a signed 32-bit time for each flag set, in that order. The
// central copy holds the modification time only, whatever the flags say.
struct ExtendedTimes
{
    bool hasModified = false;
    bool hasCreated = false;
    bool flagsCreated = false; // the local header holds a creation time
    qint64 modified = 0;
    qint64 created = 0;
};

ExtendedTimes ParseExtendedTimestamp(const zip_uint8_t* data, zip_uint16_t length)
{
    ExtendedTimes times;
    if (length < 1)
        return times;
    const zip_uint8_t flags = data[0];
    times.flagsCreated = flags & 4;
    int offset = 1;
    for (int bit = 0; bit < 3; ++bit) {
        if (!(flags & (1 << bit)))
            continue;
        if (offset + 4 > length)
            break;
        const qint64 value = qint32(Read32(data + offset));
        offset += 4;
        if (bit == 0) {
            times.hasModified = true;
            times.modified = value;
        } else if (bit == 2) {
            times.hasCreated = true;
            times.created = value;
        }
    }
    return times;
}

// NTFS extra field: 4 reserved bytes, then tagged attributes; tag 1 holds the
// modification, access and creation times as 100 ns ticks since 1601.
bool ParseNtfsTimes(const zip_uint8_t* data, zip_uint16_t length, qint64& created, qint64& modified)
{
    constexpr quint64 kTicksPerSecond = 10000000;
    constexpr qint64 kSecondsFrom1601To1970 = 11644473600;
    int offset = 4;
    while (offset + 4 <= length) {
        const int tag = data[offset] | data[offset + 1] << 8;
        const int size = data[offset + 2] | data[offset + 3] << 8;
        offset += 4;
        if (size > length - offset)
            return false;
        if (tag == 1 && size >= 24) {
            modified = qint64(Read64(data + offset) / kTicksPerSecond) - kSecondsFrom1601To1970;
            created = qint64(Read64(data + offset + 16) / kTicksPerSecond) - kSecondsFrom1601To1970;
            return true;
        }
        offset += size;
    }
    return false;
}

} // namespace

bool ReadByUnarr(zip_int32_t method)
{
    constexpr zip_int32_t kDeflate64 = 9;
    constexpr zip_int32_t kPpmd = 98;
    const bool unarrReads
        = method == kDeflate64 || method == ZIP_CM_BZIP2 || method == ZIP_CM_LZMA || method == kPpmd;
    return unarrReads && !zip_compression_method_supported(method, 0);
}

int UnsupportedMethodCause(zip_int32_t method)
{
    constexpr zip_int32_t kZstandard = 93;
    constexpr zip_int32_t kXz = 95;
    if (zip_compression_method_supported(method, 0) || ReadByUnarr(method))
        return 0;
    if (method == kZstandard)
        return kCauseMethodZstandard;
    if (method == kXz)
        return kCauseMethodXz;
    return kCauseMethodUnsupported;
}

QByteArray LegacyZipName(zip_t* archive, zip_uint64_t index)
{
    // Read strictly, a name without the flag is turned from CP437 into
    // UTF-8, which changes every byte above 0x7F; a flagged name (or one
    // libzip took from a Unicode path field) comes back as stored.
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return {};
    const QByteArray bytes(raw);
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    return strict && bytes != strict ? bytes : QByteArray();
}

QString ZipNameEncoding(zip_t* archive, const QString& setting)
{
    QList<QByteArray> legacy;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (QByteArray raw = LegacyZipName(archive, zip_uint64_t(i)); !raw.isEmpty())
            legacy.append(std::move(raw));
    }
    if (legacy.isEmpty() && setting.isEmpty())
        return {};
    return ChooseNameEncoding(legacy, setting).encoding;
}

bool ReadZipEntry(zip_t* archive, zip_uint64_t index, ZipEntryInfo& info, const QString& legacyEncoding)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || !stat.name)
        return false;
    const QByteArray legacy = legacyEncoding.isEmpty() ? QByteArray() : LegacyZipName(archive, index);
    info.name = NormalizeEntryName(
        legacy.isEmpty() ? QString::fromUtf8(stat.name) : DecodeName(legacy, legacyEncoding));
    info.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    info.packedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    info.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;

    // Decryption comes before decompression, so an encrypted entry fails for
    // its password first.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        info.extractCause = CauseCodeFromZipError(
            zip_encryption_method_supported(stat.encryption_method, 0) ? ZIP_ER_NOPASSWD : ZIP_ER_ENCRNOTSUPP,
            0);
    else if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0))
        info.extractCause = UnsupportedMethodCause(stat.comp_method);

    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0)
        return false;
    const bool dosHost = IsDosHost(opsys);
    info.hidden = dosHost && (attributes & kDosHidden);
    const quint32 unixType = IsUnixHost(opsys) ? (attributes >> 16) & S_IFMT : 0;
    const bool folderAttributes = (dosHost && (attributes & kDosDirectory)) || unixType == S_IFDIR;
    info.isDirectory = info.name.endsWith(QLatin1Char('/')) || (folderAttributes && info.size == 0);
    info.isLink = unixType == S_IFLNK;
    return true;
}

void ReadZipEntryTimes(zip_t* archive, zip_uint64_t index, qint64& created, qint64& modified)
{
    created = 0;
    modified = 0;
    zip_uint16_t length = 0;
    const zip_uint8_t* field
        = zip_file_extra_field_get_by_id(archive, index, kExtendedTimestamp, 0, &length, ZIP_FL_CENTRAL);
    if (field) {
        const ExtendedTimes central = ParseExtendedTimestamp(field, length);
        if (central.hasModified) {
            modified = central.modified;
            created = central.hasCreated ? central.created : 0;
            // Only the local header carries the creation time. When it cannot
            // be read the entry simply has none: its data may still be fine.
            if (!central.hasCreated && central.flagsCreated) {
                field = zip_file_extra_field_get_by_id(
                    archive, index, kExtendedTimestamp, 0, &length, ZIP_FL_LOCAL);
                const ExtendedTimes local = field ? ParseExtendedTimestamp(field, length) : ExtendedTimes();
                if (local.hasCreated)
                    created = local.created;
            }
            return;
        }
    }
    field = zip_file_extra_field_get_by_id(archive, index, kNtfsTimes, 0, &length, ZIP_FL_CENTRAL);
    if (field && ParseNtfsTimes(field, length, created, modified))
        return;
    created = 0;
    // libzip has already read the DOS date and time as local time.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME))
        modified = qint64(stat.mtime);
}

} // namespace ZipUtilities

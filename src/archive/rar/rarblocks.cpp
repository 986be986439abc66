// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarblocks.h"

#include "platform/fileidentity.h"

#include <QFile>

#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace {

// Passed with explicit lengths 7 and 8, so each comparison includes the final zero byte of the
// literal.
const char kRar4Signature[] = "Rar!\x1a\x07\x00";
const char kRar5Signature[] = "Rar!\x1a\x07\x01\x00";
// A RAR 5 header claiming more than 2 MiB is taken as damage and ends the walk.
constexpr qint64 kRar5MaxHeaderSize = 2 * 1024 * 1024;

// Bounds-checked little-endian reads over one buffer; a read past the end
// sets failed and gives 0.
struct ByteReader
{
    const QByteArray& bytes;
    qsizetype pos = 0;
    bool failed = false;

    void Skip(qsizetype size)
    {
        if (failed || pos + size > bytes.size())
            failed = true;
        else
            pos += size;
    }

    // A little-endian number of at most 8 bytes.
    quint64 Fixed(int size)
    {
        if (failed || pos + size > bytes.size()) {
            failed = true;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value |= quint64(quint8(bytes[pos + i])) << (8 * i);
        pos += size;
        return value;
    }

    // RAR 5 variable-length integer: 7 bits per byte, low bits first.
    quint64 Vint()
    {
        quint64 value = 0;
        // At most ten bytes (shifts 0 to 63). Example: 0xAC 0x02 gives 0x2C | 2 << 7 = 300; a
        // tenth byte that still sets 0x80 fails.
        for (int shift = 0; shift < 64; shift += 7) {
            const quint64 byte = Fixed(1);
            if (failed)
                return 0;
            value |= (byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return value;
        }
        failed = true;
        return 0;
    }
};

QByteArray ReadAt(QFile& file, qint64 pos, qint64 size)
{
    // A failed seek gives an empty array, which the callers' ByteReaders see as a short read.
    if (!file.seek(pos))
        return {};
    return file.read(size);
}

// The extra area of a RAR 5 file header is a list of records of size(vint)
// type(vint) data; type 1 is the encryption record, type 5 the redirection:
// type(vint) flags(vint) name length(vint) name (UTF-8).
void ReadExtraArea(QFile& file, qint64 pos, qint64 size, RarFileBlock& block)
{
    // Only the first 4096 bytes of the extra area are read; records beyond them are not seen.
    const QByteArray area = ReadAt(file, pos, std::min<qint64>(size, 4096));
    ByteReader r { area };
    while (!r.failed && r.pos < area.size()) {
        const quint64 recordSize = r.Vint();
        const qsizetype start = r.pos;
        const quint64 type = r.Vint();
        // recordSize counts from after its own vint, where start points; a record of zero bytes or
        // longer than what remains stops the parse, keeping what was found.
        if (r.failed || recordSize == 0 || recordSize > quint64(area.size() - start))
            return;
        if (type == 1) {
            block.encrypted = true;
        } else if (type == 5) {
            // Types 1 to 3 all count as symbolic links, 4 a hard link, 5 a file copy; another
            // value leaves redirect as it was but still sets the target.
            const quint64 redirect = r.Vint();
            // The redirection flags are read and dropped.
            r.Vint();
            // Clamped to the area size so a huge length fails Skip instead of overflowing pos.
            const qsizetype length = qsizetype(std::min<quint64>(r.Vint(), quint64(area.size())));
            const qsizetype nameAt = r.pos;
            r.Skip(length);
            if (r.failed)
                return;
            if (redirect >= 1 && redirect <= 3)
                block.redirect = RarRedirect::SymbolicLink;
            else if (redirect == 4)
                block.redirect = RarRedirect::HardLink;
            else if (redirect == 5)
                block.redirect = RarRedirect::FileCopy;
            // Backslashes become "/", matching the entry names.
            block.redirectTarget
                = QString::fromUtf8(area.mid(nameAt, length)).replace(QLatin1Char('\\'), QLatin1Char('/'));
        }
        // Jumps by the declared size, so unknown types and unread fields are skipped.
        r.pos = start + qsizetype(recordSize);
    }
}

// The name field of a RAR 4 file header, then past the salt its extended
// time: flags(2), then per time (modification first) four bits of which 8
// says it is present, 4 adds a second and 3 counts the bytes of fraction.
// Only the modification time is kept, which carries no DOS time of its own.
// A field that runs past the header is left out; the walk goes on.
void ReadRar4NameAndTime(ByteReader r, quint32 flags, qsizetype nameSize, RarFileBlock& block)
{
    // r is a copy, so these reads do not move the caller's reader.
    const qsizetype nameAt = r.pos;
    r.Skip(nameSize);
    if (r.failed)
        return;
    block.rawName = r.bytes.mid(nameAt, nameSize);
    // Flag 0x0200 marks a Unicode name; the bytes are kept raw for DecodeRar4UnicodeName.
    block.unicodeName = flags & 0x0200;
    // Flag 0x0400 puts an 8-byte salt before the extended time.
    if (flags & 0x0400)
        r.Skip(8);
    // Flag 0x1000 says the extended time is present.
    if (!(flags & 0x1000))
        return;
    const quint32 timeFlags = quint32(r.Fixed(2));
    // The modification time's four bits are the top nibble. Example: timeFlags 0xC000 gives mode
    // 0xC, present (8) with a second added (4), so extraSecond is true.
    const quint32 modifiedMode = timeFlags >> 12;
    if (!r.failed && (modifiedMode & 8))
        block.extraSecond = modifiedMode & 4;
}

// Where the walk of one volume stands.
struct VolumeWalk
{
    int volume = 0;
    bool first = true;
    bool mainOnly = false;
    bool sawFile = false;
};

void AddFile(RarBlockInfo& info, RarFileBlock block, bool continued, VolumeWalk& walk)
{
    // The first file header of each volume opens it, continued or not.
    block.volume = walk.volume;
    block.opensVolume = !walk.sawFile;
    walk.sawFile = true;
    // A continued part with no entry before it is appended as an entry of its own.
    if (!continued || info.files.isEmpty()) {
        info.files.append(block);
        return;
    }
    // The last part of a split entry holds the CRC of the whole data.
    info.files.last().hasCrc = block.hasCrc;
    info.files.last().crc = block.crc;
    // Damaged sizes must not overflow the sum.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64& sum = info.files.last().packedSize;
    // Example: a sum of kMax - 10 plus 100 stays at kMax.
    sum = block.packedSize > kMax - sum ? kMax : sum + block.packedSize;
}

// RAR 4: blocks of HEAD_CRC(2) HEAD_TYPE(1) HEAD_FLAGS(2) HEAD_SIZE(2), followed
// by ADD_SIZE(4) in long blocks; file headers carry their packed size there.
RarEnding WalkRar4(QFile& file, VolumeWalk& walk, RarBlockInfo& info)
{
    // The walk starts past the 7-byte signature.
    qint64 pos = 7;
    const qint64 fileSize = file.size();
    // 7 bytes is the smallest block header.
    while (pos + 7 <= fileSize) {
        // A file header is read whole for its name and extended time.
        const QByteArray start = ReadAt(file, pos, 7);
        // HEAD_SIZE is at bytes 5 and 6, little-endian.
        const qint64 fullSize = start.size() == 7 ? quint8(start[5]) | quint8(start[6]) << 8 : 0;
        // A file header (0x74) is read to its full size and at least 40 bytes; other blocks only
        // need 40 for type, flags, size and ADD_SIZE. Near the end of the file the read is
        // shorter, and reads past it fail.
        const QByteArray head = ReadAt(
            file, pos, start.size() == 7 && quint8(start[2]) == 0x74 ? std::max<qint64>(fullSize, 40) : 40);
        ByteReader r { head };
        r.Skip(2);
        const int type = int(r.Fixed(1));
        const quint32 flags = quint32(r.Fixed(2));
        const qint64 headSize = qint64(r.Fixed(2));
        // A header shorter than its own 7 fixed bytes would not move pos forward; one running past
        // the file is damage.
        if (r.failed || headSize < 7 || pos + headSize > fileSize)
            return RarEnding::Broken;
        qint64 addSize = 0;
        // File (0x74) and 0x7a headers always carry ADD_SIZE; other types only with flag 0x8000.
        if (type == 0x74 || type == 0x7a || (flags & 0x8000))
            addSize = qint64(r.Fixed(4));
        // Flag 0x0010 on a header once a file is already listed sets solidBlocks.
        if ((type == 0x74 || type == 0x7a) && (flags & 0x0010) && !info.files.isEmpty())
            info.solidBlocks = true;
        // Only the first volume's main header (0x73) sets the archive flags. With mainOnly set,
        // the walk stops right after them with Broken.
        if (type == 0x73 && walk.first) {
            info.volume = flags & 0x0001;
            info.solid = flags & 0x0008;
            info.headerEncrypted = flags & 0x0080;
            info.markedFirstVolume = flags & 0x0100;
            if (info.headerEncrypted || walk.mainOnly)
                return RarEnding::Broken;
        } else if (type == 0x74 && headSize >= 32) {
            RarFileBlock block;
            block.unpackedSize = qint64(r.Fixed(4));
            const int hostOs = int(r.Fixed(1));
            block.crc = quint32(r.Fixed(4));
            block.hasCrc = true;
            block.dosTime = quint32(r.Fixed(4));
            // The unpack version and method bytes are skipped.
            r.Skip(1 + 1);
            const qsizetype nameSize = qsizetype(r.Fixed(2));
            block.attributes = quint32(r.Fixed(4));
            // Flag 0x0100 adds the high 32 bits of both sizes; the top bit is masked so neither
            // turns negative.
            if ((flags & 0x0100) && headSize >= 40) {
                addSize |= qint64(r.Fixed(4) & 0x7fffffff) << 32;
                block.unpackedSize |= qint64(r.Fixed(4) & 0x7fffffff) << 32;
            }
            if (r.failed)
                return RarEnding::Broken;
            ReadRar4NameAndTime(r, flags, nameSize, block);
            block.offset = pos;
            block.packedSize = addSize;
            // Host systems 0 to 2 store Windows-style attributes, which AttributesNameFolder tests
            // as such.
            block.windowsHost = hostOs <= 2;
            // All three bits of 0x00e0 set mark a directory.
            block.directory = (flags & 0x00e0) == 0x00e0;
            block.encrypted = flags & 0x0004;
            // Flag 0x0001 on a file header continues the entry from the previous volume.
            AddFile(info, block, flags & 0x0001, walk);
        } else if (type == 0x7b) {
            // The end block (0x7b): its flag 0x0001 says another volume follows.
            info.endFound = true;
            info.moreVolumes = flags & 0x0001;
            return RarEnding::EndBlock;
        }
        // An addSize beyond the file is damage, which also keeps pos + headSize + addSize from
        // overflowing.
        if (r.failed || addSize > fileSize)
            return RarEnding::Broken;
        pos += headSize + addSize;
    }
    // FileEnd only when the last block ends exactly at the file's end; a trailing fragment is
    // Broken.
    return pos == fileSize ? RarEnding::FileEnd : RarEnding::Broken;
}

// RAR 5: headers of CRC32(4) size(vint) type(vint) flags(vint) [extra size]
// [data size], each followed by its data area.
RarEnding WalkRar5(QFile& file, VolumeWalk& walk, RarBlockInfo& info)
{
    // The walk starts past the 8-byte signature.
    qint64 pos = 8;
    const qint64 fileSize = file.size();
    // 5 bytes: the CRC and at least one size byte.
    while (pos + 5 <= fileSize) {
        // 96 bytes cover the fields read here; the extra area is read from the file separately.
        const QByteArray head = ReadAt(file, pos, 96);
        ByteReader r { head };
        r.Skip(4);
        const qint64 headerSize = qint64(r.Vint());
        if (r.failed || headerSize <= 0 || headerSize > kRar5MaxHeaderSize)
            return RarEnding::Broken;
        // headerSize counts from after its own vint, so headerEnd adds the bytes read so far (the
        // CRC and that vint).
        const qint64 headerEnd = pos + r.pos + headerSize;
        if (headerEnd > fileSize)
            return RarEnding::Broken;
        const quint64 type = r.Vint();
        const quint64 headerFlags = r.Vint();
        // Header flag 0x1 adds the extra-area size, 0x2 the data size.
        const quint64 extraSize = (headerFlags & 0x1) ? r.Vint() : 0;
        const quint64 dataSize = (headerFlags & 0x2) ? r.Vint() : 0;
        if (r.failed || dataSize > quint64(fileSize))
            return RarEnding::Broken;
        // Main header (type 1): flag 0x1 volume, 0x2 a later volume, 0x4 solid; a volume not
        // marked later is taken as the first.
        if (type == 1 && walk.first) {
            const quint64 archiveFlags = r.Vint();
            info.volume = archiveFlags & 0x1;
            info.markedLaterVolume = archiveFlags & 0x2;
            info.markedFirstVolume = info.volume && !info.markedLaterVolume;
            info.solid = archiveFlags & 0x4;
            if (walk.mainOnly)
                return RarEnding::Broken;
        } else if (type == 4) {
            info.headerEncrypted = true;
            return RarEnding::Broken;
        } else if (type == 2) {
            RarFileBlock block;
            const quint64 fileFlags = r.Vint();
            // The top bit is masked so the size stays non-negative as a qint64.
            block.unpackedSize = qint64(r.Vint() & 0x7fffffffffffffffULL);
            block.attributes = quint32(r.Vint());
            // File flag 0x2: a 4-byte modification time, skipped.
            r.Skip((fileFlags & 0x2) ? 4 : 0);
            block.hasCrc = fileFlags & 0x4;
            // File flag 0x4: a 4-byte CRC follows.
            block.crc = block.hasCrc ? quint32(r.Fixed(4)) : 0;
            // The compression info is dropped; the next vint is the host system, where 0 means
            // Windows.
            r.Vint();
            block.windowsHost = r.Vint() == 0;
            block.directory = fileFlags & 0x1;
            block.packedSize = qint64(dataSize);
            // The extra area is the tail of the header, ending at headerEnd; a size not below
            // headerSize is ignored.
            if (extraSize > 0 && extraSize < quint64(headerSize))
                ReadExtraArea(file, headerEnd - qint64(extraSize), qint64(extraSize), block);
            if (r.failed)
                return RarEnding::Broken;
            // Header flag 0x8 marks data continued from the previous volume.
            AddFile(info, block, headerFlags & 0x8, walk);
        } else if (type == 5) {
            // End of archive (type 5): flag 0x1 says another volume follows; a failed read makes
            // it Broken.
            info.moreVolumes = r.Vint() & 0x1;
            info.endFound = !r.failed;
            return info.endFound ? RarEnding::EndBlock : RarEnding::Broken;
        }
        if (r.failed)
            return RarEnding::Broken;
        // The next header follows the data area.
        pos = headerEnd + qint64(dataSize);
    }
    return pos == fileSize ? RarEnding::FileEnd : RarEnding::Broken;
}

RarFormat FormatOf(const QByteArray& start)
{
    // RAR 5 is tested first: its signature shares the first six bytes with RAR 4's.
    if (start.startsWith(QByteArray(kRar5Signature, 8)))
        return RarFormat::Rar5;
    if (start.startsWith(QByteArray(kRar4Signature, 7)))
        return RarFormat::Rar4;
    // The other prefixes are recognised as RAR but not walked.
    if (start.startsWith("Rar!\x1a\x07") || start.startsWith("RE~^"))
        return RarFormat::Unsupported;
    return RarFormat::None;
}

} // namespace

// Windows hosts keep a directory bit; others keep Unix mode bits, whose type field must equal
// S_IFDIR. Example: mode 040755 names a folder.
bool AttributesNameFolder(const RarFileBlock& block)
{
    if (block.windowsHost)
        return block.attributes & kRarAttributeDirectory;
    return (block.attributes & S_IFMT) == S_IFDIR;
}

RarBlockInfo ReadRarBlocks(const QStringList& volumes, bool mainHeaderOnly)
{
    RarBlockInfo info;
    for (qsizetype i = 0; i < volumes.size(); ++i) {
        // A volume that cannot be opened as a regular file ends the read with what was gathered.
        const UniqueFd fd = OpenRegularFile(volumes[i]);
        QFile file;
        if (!fd.IsValid() || !file.open(fd.Get(), QIODevice::ReadOnly))
            return info;
        // Each later volume must have the first volume's format; a mismatch ends the read there.
        const RarFormat format = FormatOf(file.read(8));
        if (i == 0)
            info.format = format;
        else if (format != info.format)
            return info;
        // Reset for each volume, so they describe only the last one walked.
        info.endFound = false;
        info.moreVolumes = false;
        // walk.first is true only for volume 0, so only its main header sets the archive flags.
        VolumeWalk walk { int(i), i == 0, mainHeaderOnly };
        RarEnding ending = RarEnding::Broken;
        if (format == RarFormat::Rar4)
            ending = WalkRar4(file, walk, info);
        else if (format == RarFormat::Rar5)
            ending = WalkRar5(file, walk, info);
        // std::min keeps the lowest ending in RarEnding order across the volumes walked.
        info.ending = i == 0 ? ending : std::min(info.ending, ending);
        // None, Unsupported or encrypted headers end the read at once; after a Broken ending the
        // next volumes are still walked.
        if (format == RarFormat::None || format == RarFormat::Unsupported || info.headerEncrypted)
            return info;
    }
    return info;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A reader of the block structure of RAR 4 and RAR 5 files. libarchive does not
// give the archive flags (solid, volume, encrypted headers), the packed sizes or
// the Windows attributes of RAR 4 entries, so they are read from the bytes here.
// Nothing is decompressed or decrypted; a damaged chain just ends the walk.

enum class RarFormat
{
    None, // no RAR signature at the start of the file
    Rar4,
    Rar5,
    Unsupported, // a RAR signature of a version libarchive does not read
};

// A RAR 5 file header may redirect to something else instead of holding data.
enum class RarRedirect
{
    None,
    SymbolicLink, // a Unix or Windows symbolic link or a junction
    HardLink, // the data of an earlier entry, stored once
    FileCopy, // the same, as a copy
};

// How the walk of a volume ended.
enum class RarEnding
{
    Broken, // elsewhere: a cut or damaged chain of blocks
    FileEnd, // exactly at the end of the file, without an end-of-archive block
    EndBlock, // at an end-of-archive block
};

// One file entry as its headers describe it; an entry split over volumes is one
// record whose packed size is the sum of its parts.
struct RarFileBlock
{
    qint64 packedSize = 0;
    qint64 unpackedSize = 0;
    quint32 attributes = 0;
    bool windowsHost = false; // attributes are DOS / Windows attributes
    bool directory = false;
    bool encrypted = false;
    int volume = 0; // the volume the entry starts in
    bool opensVolume = false; // no part of another entry comes before it in that volume
    // The CRC-32 of the whole data (of a split entry, its last part holds it).
    bool hasCrc = false;
    quint32 crc = 0;
    RarRedirect redirect = RarRedirect::None;
    QString redirectTarget; // the entry redirected to, "/" as separator
    // RAR 4 only (libarchive gives the rest for RAR 5): the name field as
    // stored, whether it carries the Unicode form, and the modification time
    // as DOS date and time plus the one second the extended time may add.
    qint64 offset = 0; // where its header starts in its volume
    QByteArray rawName;
    bool unicodeName = false;
    quint32 dosTime = 0;
    bool extraSecond = false;
};

struct RarBlockInfo
{
    RarFormat format = RarFormat::None;
    bool solid = false;
    bool volume = false;
    bool headerEncrypted = false;
    bool markedFirstVolume = false; // the header says "first volume" (RAR 3 and later)
    bool markedLaterVolume = false; // the header says "not the first volume"
    bool endFound = false; // an end-of-archive block was reached
    bool moreVolumes = false; // that block says another volume follows
    // The worst ending over all volumes: the archive is whole only when every
    // volume ends at its end-of-archive block and the last one says no volume
    // follows.
    RarEnding ending = RarEnding::Broken;
    // RAR 4 blocks after the first entry that carry the solid flag (of solid
    // data or of comments kept with it): libarchive stops reading at them.
    bool solidBlocks = false;
    QList<RarFileBlock> files;
};

constexpr quint32 kRarAttributeHidden = 0x2;
constexpr quint32 kRarAttributeDirectory = 0x10;

// Whether the entry's attributes (DOS / Windows, or a Unix mode) name a folder.
bool AttributesNameFolder(const RarFileBlock& block);

// Reads the archive flags of the first volume and the file entries of all
// volumes, in order. The end-of-archive fields describe the last volume.
// With mainHeaderOnly the walk stops after the archive flags of the first volume.
RarBlockInfo ReadRarBlocks(const QStringList& volumes, bool mainHeaderOnly = false);

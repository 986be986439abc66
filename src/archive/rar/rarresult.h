// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Result numbers of the RAR handle layer. They keep the numbers of UnRAR's
// handle interface, so a failure recorded by a scan or an unpack run means the
// same on every build; 100 and above are this program's own.
enum RarResult : int
{
    kRarSuccess = 0,
    kRarEndArchive = 10,
    kRarNoMemory = 11,
    kRarBadData = 12,
    kRarBadArchive = 13,
    kRarUnknownFormat = 14,
    kRarOpenError = 15,
    kRarCreateError = 16,
    kRarCloseError = 17,
    kRarReadError = 18,
    kRarWriteError = 19,
    kRarSmallBuffer = 20,
    kRarUnknownError = 21,
    kRarMissingPassword = 22,
    kRarReferenceError = 23,
    kRarBadPassword = 24,
    // libarchive reads a RAR 4 archive with solid blocks only up to the first
    // of them.
    kRarSolidUnsupported = 101,
    // A later volume of a multi-volume set is read through the first volume only.
    kRarNotFirstVolume = 102,
    // A volume of a multi-volume set is not there.
    kRarMissingVolume = 103,
    // The reading ended before the archive's end-of-archive block: the archive
    // was cut short, a block is damaged, or the block walk and libarchive
    // disagree about the entries.
    kRarIncomplete = 104,
    // A RAR 4 archive that ends exactly at the end of its file without an
    // end-of-archive block: written without one, or cut at an entry boundary.
    kRarNoEndBlock = 105,
    // libarchive gave an entry without a name: it does so for an entry that
    // repeats the name of the one before it, and cannot read its data.
    kRarUnnamedEntry = 106,
};

// Where a libarchive call failed: opening the files, or reading a header.
enum class RarStage
{
    Open,
    Header
};

// Maps a libarchive failure (its archive_errno, or 0 when it gave none) onto a
// result number. A header that cannot be read during the open is damaged data.
int MapArchiveFailure(RarStage stage, int archiveErrno);

// The reason text of a result number, kept for reports and the command line.
QString RarResultText(int code);

// The stable reason key of a result number (see causecodes.h).
QString RarResultReason(int code);

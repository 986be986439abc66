// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarresult.h"

#include <cerrno>

namespace {
// libarchive's "not this format / damaged" error number; its header does not
// publish the name, and on Linux the value is EILSEQ.
constexpr int kArchiveErrnoFileFormat = EILSEQ;
} // namespace

// Turns libarchive's error number into a result number. The stage decides the blame: at Open a
// failure points at the archive as a whole, and later it points at an entry's data. For example,
// EILSEQ at Open gives kRarBadArchive, and at Header it gives kRarBadData.
int MapArchiveFailure(RarStage stage, int archiveErrno)
{
    // Out of memory is checked first, so it gives kRarNoMemory at every stage.
    if (archiveErrno == ENOMEM)
        return kRarNoMemory;
    if (archiveErrno == kArchiveErrnoFileFormat)
        return stage == RarStage::Open ? kRarBadArchive : kRarBadData;
    // At open, a positive errno means the system could not reach the file. Zero or a negative
    // number means libarchive failed without a system error, which is taken as "not a RAR
    // archive".
    if (stage == RarStage::Open)
        return archiveErrno > 0 ? kRarOpenError : kRarBadArchive;
    // Past the open the same split applies: EIO gives kRarReadError, while 0 gives kRarBadData.
    return archiveErrno > 0 ? kRarReadError : kRarBadData;
}

// Gives the text shown to the user for each result number; any number not listed falls to "Unknown
// error".
QString RarResultText(int code)
{
    switch (code) {
    case kRarSuccess:
        return QStringLiteral("Success");
    case kRarEndArchive:
        return QStringLiteral("End of archive");
    case kRarNoMemory:
        return QStringLiteral("Not enough memory");
    case kRarBadData:
        return QStringLiteral("The archive data is damaged");
    case kRarBadArchive:
        return QStringLiteral("The file is not a RAR archive");
    case kRarUnknownFormat:
        return QStringLiteral("Unknown RAR archive format");
    case kRarOpenError:
        return QStringLiteral("The archive cannot be opened");
    case kRarCreateError:
        return QStringLiteral("The file cannot be created");
    case kRarCloseError:
        return QStringLiteral("The file cannot be closed");
    case kRarReadError:
        return QStringLiteral("Read error");
    case kRarWriteError:
        return QStringLiteral("Write error");
    case kRarSmallBuffer:
        return QStringLiteral("Buffer too small");
    case kRarMissingPassword:
        return QStringLiteral("The archive is encrypted and needs a password");
    case kRarReferenceError:
        return QStringLiteral("A referenced file cannot be opened");
    case kRarBadPassword:
        return QStringLiteral("Wrong password");
    case kRarSolidUnsupported:
        return QStringLiteral("RAR 4 archive with solid blocks: libarchive cannot read past its first entry");
    case kRarNotFirstVolume:
        return QStringLiteral("Later volume of a multi-volume set: it is read with the first volume");
    case kRarMissingVolume:
        return QStringLiteral("A volume of this multi-volume set is missing");
    case kRarIncomplete:
        return QStringLiteral("The archive is incomplete");
    case kRarNoEndBlock:
        return QStringLiteral("The archive has no end-of-archive block and may be incomplete");
    case kRarUnnamedEntry:
        return QStringLiteral(
            "An entry repeats the name of the one before it or has none: libarchive cannot read it");
    default:
        return QStringLiteral("Unknown error");
    }
}

// Gives a short reason key for each result number, and several results share one key. For example,
// kRarUnknownFormat, kRarSolidUnsupported and kRarUnnamedEntry all give "unsupported-format".
QString RarResultReason(int code)
{
    switch (code) {
    // Success and the end of the archive are not failures, so they give an empty reason.
    case kRarSuccess:
    case kRarEndArchive:
        return QString();
    case kRarNoMemory:
        return QStringLiteral("no-memory");
    case kRarBadData:
        return QStringLiteral("damaged");
    case kRarBadArchive:
        return QStringLiteral("not-an-archive");
    case kRarUnknownFormat:
    case kRarSolidUnsupported:
    case kRarUnnamedEntry:
        return QStringLiteral("unsupported-format");
    case kRarOpenError:
    case kRarReadError:
    case kRarReferenceError:
        return QStringLiteral("read-failed");
    case kRarCreateError:
    case kRarCloseError:
    case kRarWriteError:
        return QStringLiteral("write-failed");
    case kRarMissingPassword:
    case kRarBadPassword:
        return QStringLiteral("encrypted");
    case kRarNotFirstVolume:
        return QStringLiteral("later-volume");
    case kRarMissingVolume:
        return QStringLiteral("missing-volume");
    case kRarIncomplete:
        return QStringLiteral("incomplete");
    case kRarNoEndBlock:
        return QStringLiteral("no-end-block");
    // Any number not listed above gives "unspecified", never an empty string.
    default:
        return QStringLiteral("unspecified");
    }
}

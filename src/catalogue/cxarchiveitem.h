// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivereader.h"
#include "archive/causecodes.h"

#include <QString>
#include <QtGlobal>

// Why a photo was not written or not kept, where no cause code of the archive
// library says it; also why an archive could not be read whole.
enum ExtractionRefusal : int
{
    kRefusedNone = 0,
    // The entry's name is absolute or steps out of its folder ("..").
    kRefusedUnsafePath = 1,
    // A symbolic link stands in a folder on the way.
    kRefusedSymbolicLink = 2,
    // The photo sits in a hidden (dot) folder or has a dot name.
    kRefusedHidden = 3,
    // The entry is a link, or a copy of a photo that was not extracted.
    kRefusedLinkEntry = 4,
    // The entry gave more, or fewer, bytes than it declares.
    kFailedLargerThanDeclared = 5,
    kFailedSmallerThanDeclared = 6,
    // The data does not match the checksum the archive stores for it.
    kFailedChecksum = 7,
    // With Overwrite Photos on, a new photo that failed its check is dropped
    // and the existing file is kept.
    kFailedCheckKeptExisting = 8,
    // With Overwrite Photos on, the existing file goes to the Trash before the
    // photo takes its name; when it cannot, the photo is dropped.
    kFailedTrashKeptExisting = 9,
    // Archive-wide: the reading stopped before the archive's end.
    kArchiveIncomplete = 20,
    kArchiveNoEndBlock = 21,
    kArchiveUnreadable = 22,
};

// The report's message for a refusal; "" for kRefusedNone.
inline QString RefusalText(int refusal)
{
    switch (refusal) {
    case kRefusedUnsafePath:
        return QStringLiteral("Unsafe path in archive");
    case kRefusedSymbolicLink:
        return QStringLiteral("Symbolic link in the way");
    case kRefusedHidden:
        return QStringLiteral("Left in the archive (hidden)");
    case kRefusedLinkEntry:
        return QStringLiteral("Link entry not extracted");
    case kFailedLargerThanDeclared:
        return QStringLiteral("Entry is larger than its declared size");
    case kFailedSmallerThanDeclared:
        return QStringLiteral("Entry is smaller than its declared size");
    case kFailedChecksum:
        return QStringLiteral("Entry data does not match its checksum");
    case kFailedCheckKeptExisting:
        return QStringLiteral("Image is invalid (damaged or corrupted); the existing file was kept");
    case kFailedTrashKeptExisting:
        return QStringLiteral("The existing file could not be moved to the Trash; it was kept");
    case kArchiveIncomplete:
        return QStringLiteral("The archive is incomplete");
    case kArchiveNoEndBlock:
        return QStringLiteral("The archive has no end-of-archive block and may be incomplete");
    case kArchiveUnreadable:
        return QStringLiteral("The archive could not be read to its end");
    default:
        return QString();
    }
}

// The stable reason key of a refusal ("unsafe-path", ...); "" for kRefusedNone.
inline QString RefusalReason(int refusal)
{
    switch (refusal) {
    case kRefusedUnsafePath:
        return QStringLiteral("unsafe-path");
    case kRefusedSymbolicLink:
        return QStringLiteral("link-in-the-way");
    case kRefusedHidden:
        return QStringLiteral("hidden");
    case kRefusedLinkEntry:
        return QStringLiteral("link-entry");
    case kFailedLargerThanDeclared:
    case kFailedSmallerThanDeclared:
        return QStringLiteral("size-mismatch");
    case kFailedChecksum:
        return QStringLiteral("crc-mismatch");
    case kFailedCheckKeptExisting:
        return QStringLiteral("invalid-image");
    case kFailedTrashKeptExisting:
        return QStringLiteral("trash-failed");
    case kArchiveIncomplete:
        return QStringLiteral("incomplete");
    case kArchiveNoEndBlock:
        return QStringLiteral("no-end-block");
    case kArchiveUnreadable:
        return QStringLiteral("unreadable");
    default:
        return QString();
    }
}

// The refusal that records how an archive's reading ended short.
inline int ArchiveRefusal(ArchiveEnd end)
{
    switch (end) {
    case ArchiveEnd::Incomplete:
        return kArchiveIncomplete;
    case ArchiveEnd::NoEndBlock:
        return kArchiveNoEndBlock;
    default:
        return kArchiveUnreadable;
    }
}

// Why an archive could not be opened or read whole, in words: the backend's
// own, else its cause code's, else the refusal's.
inline QString ArchiveFailureText(const ArchiveError& error)
{
    if (!error.text.isEmpty())
        return error.text;
    return error.code != 0 ? CauseText(error.code) : RefusalText(ArchiveRefusal(error.end));
}

// The stable reason key of the same.
inline QString ArchiveFailureReason(const ArchiveError& error)
{
    return error.reason.isEmpty() ? RefusalReason(ArchiveRefusal(error.end)) : error.reason;
}

// One photo of an unpack run that was not written, failed validation, or was
// written under another name beside an existing file; or, with an empty
// fileName, the reason an archive could not be read whole.
struct CXArchiveItem
{
    CXArchiveItem() = default;
    CXArchiveItem(const QString& fileName, const QString& targetPath, qint64 packedSize, qint64 size)
        : fileName(fileName)
        , targetPath(targetPath)
        , packedSize(packedSize)
        , size(size)
    {
    }

    // The photo's file name as it was to be written, and its full path.
    QString fileName;
    QString targetPath;
    qint64 packedSize = 0;
    qint64 size = 0;
    // The archive library's cause code when extraction raised an error.
    int errorCode = 0;
    int saved = 0;
    int validImage = 1;
    int sizeMatches = 1;
    int hasErrorCode = 0;
    // An ExtractionRefusal; when set, the photo was not written (or not kept)
    // and the report shows RefusalText before any other message.
    int refusal = kRefusedNone;
    // The full path the photo was written to when that is not targetPath.
    QString writtenAs;

    // False for a photo that was written and validated under another name.
    bool IsError() const
    {
        return refusal != kRefusedNone || hasErrorCode || !saved || !sizeMatches || !validImage;
    }

    // The image check could not get the memory it needed (validImage is 0).
    int noMemoryForCheck = 0;
};

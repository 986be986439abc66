#pragma once

#include <QString>
#include <QtGlobal>

// Why a photo was refused before anything was written for it.
enum ExtractionRefusal : int
{
    kRefusedNone = 0,
    // The entry's name is absolute or steps out of its folder ("..").
    kRefusedUnsafePath = 1,
    // A symbolic link stands at the destination or in a folder on the way.
    kRefusedSymbolicLink = 2,
};

// The report's message for a refusal; "" for kRefusedNone.
inline QString RefusalText(int refusal)
{
    switch (refusal) {
    case kRefusedUnsafePath:
        return QStringLiteral("Unsafe path in archive");
    case kRefusedSymbolicLink:
        return QStringLiteral("Symbolic link in the way");
    default:
        return QString();
    }
}

// One photo of an unpack run that was not written or failed validation.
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
    int reserved = 0;
    // The archive library's cause code when extraction raised an error.
    int errorCode = 0;
    int saved = 0;
    int validImage = 1;
    int sizeMatches = 1;
    int hasErrorCode = 0;
    // An ExtractionRefusal; when set, the photo was never written and the
    // report shows RefusalText before any other message.
    int refusal = kRefusedNone;
    // The image check could not get the memory it needed (validImage is 0).
    int noMemoryForCheck = 0;
};

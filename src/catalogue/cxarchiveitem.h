#pragma once

#include <QString>
#include <QtGlobal>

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
};
